// The chart program's configuration SP.DAT (the data path, the display
// type, a value read and ignored, the report heading) as the program reads
// it at start-up. The input is the whole file; the program then starts and
// shows the part detail page and the option menu.
//
// Start-up takes the lock of the data path and looks there for a save left
// unfinished, so the program is started only when the data path stands for
// the working directory, a directory below it, or nothing that exists: a
// data path of the input never reaches the rest of the machine. Otherwise
// the file is only read, by the same file services.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "defchart/shell/startup.h"
#include "defchart/state.h"
#include "runtime/files.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The first value of SP.DAT as the file services read it.
std::string dataPathOf(const char* name) {
  rt::Runtime rt;
  rt::installErrorHandler(rt, [](rt::Runtime&, int, int) { return rt::ErrorAction::Resume; });
  rt::openInput(rt, 1, name);
  std::string value = rt::inputValue(rt, 1);
  rt::closeAllFiles(rt);
  return value;
}

// Whether the data directory stays inside `work` (or does not exist).
bool confined(const qc::fuzz::fs::path& work, const std::string& dataPath) {
  namespace fs = qc::fuzz::fs;
  std::error_code ec;
  const std::string host = rt::hostPath(dataPath + "\\");
  if (host.empty() || !fs::exists(host, ec)) return !ec;
  const fs::path dir = fs::weakly_canonical(host, ec);
  if (ec) return false;
  const fs::path base = fs::weakly_canonical(work, ec);
  if (ec) return false;
  const auto [end, rest] = std::mismatch(base.begin(), base.end(), dir.begin(), dir.end());
  return end == base.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qc::fuzz::WorkDirectory work("sp-dat");
  static const rt::KeyScript script = rt::parseKeyScript("{F1}ab{ENTER}{ESC}");
  work.clear();
  qc::fuzz::writeFile(work.path() / "SP.DAT", std::string_view(reinterpret_cast<const char*>(data), size));

  qc::fuzz::InDirectory in(work.path());
  if (!confined(work.path(), dataPathOf("SP.DAT"))) return 0;
  rt::Runtime rt;
  defchart::Defchart st{rt};
  rt.programDirectory = work.path().string();
  rt.fixedDate = "12-22-2026";
  rt.printer.setting = {};
  qc::fuzz::runWithKeys(rt, script, [&] { defchart::startProgram(st); });
  return 0;
}
