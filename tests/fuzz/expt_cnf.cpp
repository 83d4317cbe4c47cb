// The experiment report program's configuration EXPT.CNF (the report title
// and the display type) as the program reads it at start-up. The input is
// the whole file; the program then runs on a small experiment: criterion 1,
// the table of averages printed (the title is in its banner), the response
// plots on the screen the display type chooses, printed too, and the return
// to the experiment program.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/doeview_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qc::fuzz::WorkDirectory work("expt-cnf");
  static const rt::KeyScript script = rt::parseKeyScript("1{ENTER}1{ENTER}{F10}{ESC}2{ENTER}{F10}{ESC}{ESC}{ESC}");
  static const std::string block = qc::fuzz::smallExperimentFile();
  static const std::string fTable = qc::fuzz::flatFTable();
  work.clear();
  qc::fuzz::writeFile(work.path() / "EXPT.BLK", block);
  qc::fuzz::writeFile(work.path() / "F-TABLE", fTable);
  qc::fuzz::writeFile(work.path() / "EXPT.CNF", std::string_view(reinterpret_cast<const char*>(data), size));
  qc::fuzz::runDoeview(work.path(), script);
  return 0;
}
