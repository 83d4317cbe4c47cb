// Whole flows of the built package as a person meets them: the programs of
// build/package (the release preset) run in tmux, on every kind of terminal
// people have, at 80 by 25 and at 80 by 24.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/tmux_session.h"

namespace qc::e2e {

namespace fs = std::filesystem;

// A terminal the flows run on.
struct Terminal {
  const char* term;
  int height;  // 25, or 24: row 24 or 25 of the screen shares the last line
};

inline const std::vector<Terminal>& everyTerminal() {
  static const std::vector<Terminal> all = {
      {"xterm-256color", 25}, {"screen", 25}, {"linux", 25},
      {"xterm-256color", 24}, {"screen", 24}, {"linux", 24},
  };
  return all;
}

// How a test's parameter is named in its results.
inline void PrintTo(const Terminal& t, std::ostream* os) { *os << t.term << ", " << t.height << " lines"; }

inline std::string terminalName(const Terminal& t) {
  std::string name = std::string(t.term) + "_" + std::to_string(t.height);
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

// The package as `cmake --build --preset release` leaves it.
inline fs::path packageDir() { return fs::path(QC_SOURCE_DIR) / "build" / "package"; }

// A fresh working directory, removed at the end.
class WorkDir {
 public:
  WorkDir() {
    static int counter = 0;
    dir_ = fs::temp_directory_path() / ("qc-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~WorkDir() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const fs::path& path() const { return dir_; }
  void write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name, std::ios::binary) << text; }

 private:
  fs::path dir_;
};

}  // namespace qc::e2e
