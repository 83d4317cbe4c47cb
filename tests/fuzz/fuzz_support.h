// What the fuzz targets share: one temporary working directory per process,
// entered for one input and left again, files written byte for byte, the
// input split into files, and a program run on the headless console with a
// fixed key script.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "runtime/cp437.h"
#include "runtime/headless.h"
#include "runtime/keys.h"
#include "runtime/runtime.h"

namespace qc::fuzz {

namespace fs = std::filesystem;

// The process's working directory for the program under test, made on first
// use and removed when the process ends normally.
class WorkDirectory {
 public:
  explicit WorkDirectory(const std::string& name) {
    std::string tmpl = (baseDirectory() / ("qc-fuzz-" + name + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    path_ = tmpl;
  }
  ~WorkDirectory() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, ec);
    fs::remove_all(path_, ec);
  }
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;

  const fs::path& path() const { return path_; }

  // Memory-backed /dev/shm where there is one (a file sync costs nothing
  // there), else the temporary directory.
  static fs::path baseDirectory() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
  }

  // Removes everything below the directory (left by the previous input).
  void clear() const {
    std::error_code ec;
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(path_, ec)) entries.push_back(entry.path());
    for (const fs::path& p : entries) fs::remove_all(p, ec);
  }

 private:
  fs::path path_;
};

// The current directory is `dir` while the object lives, so that the
// fuzzer's own files (corpus, crash inputs) keep the paths they were given.
class InDirectory {
 public:
  explicit InDirectory(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
  ~InDirectory() {
    std::error_code ec;
    fs::current_path(saved_, ec);
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  fs::path saved_;
};

inline void writeFile(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The input as up to `count` files: each is a 4-byte little-endian length
// and that many bytes (cut short where the input ends). Files after the end
// of the input are absent.
inline std::vector<std::optional<std::string_view>> splitFiles(const std::uint8_t* data, std::size_t size,
                                                               std::size_t count) {
  std::vector<std::optional<std::string_view>> files(count);
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (std::size_t i = 0; i < count && rest.size() >= 4; ++i) {
    std::uint32_t length = 0;
    for (int b = 3; b >= 0; --b) length = (length << 8) | static_cast<std::uint8_t>(rest[static_cast<std::size_t>(b)]);
    rest.remove_prefix(4);
    std::size_t n = length < rest.size() ? length : rest.size();
    files[i] = rest.substr(0, n);
    rest.remove_prefix(n);
  }
  return files;
}

// Runs body on the headless console with the key script (parsed once by the
// caller). With QC_FUZZ_TRACE set, each key taken is written to standard
// error with the screen's top rows, to check which screens a script reaches.
inline rt::RunOutcome runWithKeys(rt::Runtime& rt, const rt::KeyScript& script, const std::function<void()>& body) {
  auto state = std::make_shared<rt::HeadlessState>();
  state->script = script;
  rt::useHeadlessConsole(rt, state);
  static const bool trace = std::getenv("QC_FUZZ_TRACE") != nullptr;
  if (trace) {
    auto take = rt.console.takeKey;
    rt.console.takeKey = [take](rt::Runtime& r) {
      rt::Key k = take(r);
      std::fprintf(stderr, "key %s at: %s | %s\n", rt::keyName(k).c_str(),
                   rt::utf8FromCp437(r.screen.text(2, 1, 80)).c_str(),
                   rt::utf8FromCp437(r.screen.text(4, 1, 80)).c_str());
      return k;
    };
  }
  return rt::runHeadless(rt, body);
}

}  // namespace qc::fuzz
