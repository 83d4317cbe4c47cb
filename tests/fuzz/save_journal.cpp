// The undo journal a save leaves in the data directory when the program
// dies, as the next start reads it back and rolls it back. The input is the
// journal file; it is put into a fixed scratch directory beside a few data
// files, a symbolic link to a file outside (LINK), a FIFO (PIPE) and a
// directory (SUB), whose names the seed journals use. Besides running
// cleanly and never waiting, a recovery that removed the journal must leave
// no file put aside behind it, and nothing outside the scratch directory may
// change (a sentinel file beside the directory, the target of LINK, is
// checked).
#include "runtime/save_journal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/runtime.h"

namespace {

namespace fs = std::filesystem;

// One scratch directory per process, so that runs side by side (the seed
// test and a fuzzer) do not meet; it goes when the process ends.
const fs::path& scratch() {
  // Kept for the whole process (never destroyed), for the removal at exit.
  static const fs::path* dir = [] {
    auto* d = new fs::path(fs::temp_directory_path() / ("qc-fuzz-journal-" + std::to_string(::getpid())) / "DATA");
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(scratch().parent_path(), ec);
    });
    return d;
  }();
  return *dir;
}

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::string get(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = scratch();
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const fs::path sentinel = dir.parent_path() / "SENTINEL";
  const std::string sentinelBytes = "outside the data directory";
  put(sentinel, sentinelBytes);
  put(dir / "SMALL", "AAAAAAAAAABBBBBBBBBBCCCCCCCCCC");
  put(dir / "LARGE", std::string(70000, 'L'));
  put(dir / ".qc-undo.del-1", "put aside");
  fs::create_symlink(sentinel, dir / "LINK");
  ::mkfifo((dir / "PIPE").c_str(), 0644);
  fs::create_directory(dir / "SUB");
  put(dir / ".qc-undo", std::string(reinterpret_cast<const char*>(data), size));

  rt::Runtime rt;
  rt.handler = [](rt::Runtime&, int, int) { return rt::ErrorAction::Resume; };
  const bool gone = [&] {
    rt::recoverSave(rt, (dir / ".qc-undo").string());
    return !fs::exists(dir / ".qc-undo");
  }();
  // A journal may name changes that cannot be undone (an offset no file
  // can have): it then stays for the user to see the error. Once it is
  // gone, nothing it put aside may be left.
  if (gone)
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind(".qc-undo", 0) == 0) __builtin_trap();
  if (get(sentinel) != sentinelBytes) __builtin_trap();
  return 0;
}
