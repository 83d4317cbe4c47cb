// The record files of the chart program as it reads them from its data
// directory. The input holds the files PA-LIB, PAP-1, PAP-1.1, PAC-1.1,
// PAP-1.2 and PAC-1.2 in that order, each as a 4-byte little-endian length
// and its bytes (the files after the end of the input are absent). The
// program then starts on them and takes a fixed key script: part 1 from the
// part list, its category pages, the study list and study 1, its samples
// (stored samples from 1 on, paging, the category amounts of sample 2),
// and the P-chart and the Pareto analysis of the reports.
#include <cstddef>
#include <cstdint>

#include "defchart/shell/startup.h"
#include "defchart/state.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr const char* dataFiles[] = {"PA-LIB", "PAP-1", "PAP-1.1", "PAC-1.1", "PAP-1.2", "PAC-1.2"};

// Typed ahead as one group, so that the option menu is drawn once (it is
// not drawn again while a key is waiting) and a run stays short.
constexpr const char* keyScript =
    "[["
    "{F4}1{ENTER}"                 // part list: part 1, its latest study current
    "{F2}{PGDN}{PGUP}{ESC}"        // the category name pages
    "{F7}{F4}1{ENTER}Y"            // study screen, study list: study 1
    "{F7}{F4}{ENTER}{PGDN}{PGUP}"  // its samples, the stored ones from 1 on, paged
    "{DOWN}{F1}{PGDN}{ESC}"        // the category amounts of the second sample
    "{ESC}{ESC}"                   // back to the option menu
    "{F8}{F1}{F5}{ESC}{ESC}"       // reports: P-chart of all defectives
    "{F2}{F5}{ESC}"                // Pareto analysis
    "]]";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qc::fuzz::WorkDirectory work("defchart-records");
  static const rt::KeyScript script = rt::parseKeyScript(keyScript);
  const auto dataDir = work.path() / "DATA";
  const auto binDir = work.path() / "bin";

  work.clear();
  qc::fuzz::fs::create_directories(dataDir);
  qc::fuzz::fs::create_directories(binDir);
  qc::fuzz::writeFile(work.path() / "SP.DAT", dataDir.string() + "/\r\nC\r\nX\r\nFUZZ QUALITY REPORT\r\n");
  const auto files = qc::fuzz::splitFiles(data, size, std::size(dataFiles));
  for (std::size_t i = 0; i < files.size(); ++i)
    if (files[i]) qc::fuzz::writeFile(dataDir / dataFiles[i], *files[i]);

  qc::fuzz::InDirectory in(work.path());
  rt::Runtime rt;
  defchart::Defchart st{rt};
  rt.programDirectory = binDir.string();
  rt.fixedDate = "12-22-2026";
  rt.printer.setting = {};
  qc::fuzz::runWithKeys(rt, script, [&] { defchart::startProgram(st); });
  return 0;
}
