// Small helpers of the file, printer and program-start tests: a temporary
// directory, whole-file reads and writes, and a handler that records the
// numbers it receives and answers as the test tells it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/runtime.h"
#include "support/unprivileged.h"

namespace qc::testing {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string templ = (fs::temp_directory_path() / "qc-files-XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
  }
  ~TempDir() {
    std::error_code ec;
    // Give back write permission wherever a test took it away.
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0755);
    ::chmod(path_.c_str(), 0755);
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

inline std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Whether /dev/full is the character device that fails every write with
// ENOSPC (and not, say, a file left there by accident).
inline bool fullDeviceAvailable() {
  struct stat sb {};
  return ::stat("/dev/full", &sb) == 0 && S_ISCHR(sb.st_mode);
}

// Records every error the runtime raises. `answer` gets the number and how
// many errors came before this one; by default the failed step is given up.
struct ErrorLog {
  std::vector<int> numbers;
  std::vector<int> locations;
  std::function<rt::ErrorAction(int number, std::size_t before)> answer = [](int, std::size_t) {
    return rt::ErrorAction::Resume;
  };
};

inline void recordErrors(rt::Runtime& rt, ErrorLog& log) {
  rt::installErrorHandler(rt, [&log](rt::Runtime&, int number, int location) {
    std::size_t before = log.numbers.size();
    log.numbers.push_back(number);
    log.locations.push_back(location);
    if (before > 20) throw std::runtime_error("the same step keeps failing");
    return log.answer(number, before);
  });
}

}  // namespace qc::testing
