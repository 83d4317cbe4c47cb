// The output of a command: standard output or a file put in place whole.
#include "defchart/cli/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "defchart/cli/session.h"

namespace defchart::cli {

Output::~Output() {
  if (!partial.empty()) {
    file.close();
    std::remove(partial.c_str());
  }
}

void openOutput(Output& out, const std::string& path) {
  if (path.empty() || path == "-") {
    out.stream = &std::cout;
    return;
  }
  out.path = path;
  out.partial = path + ".partial";
  out.file.open(out.partial, std::ios::binary | std::ios::trunc);
  if (!out.file) {
    const std::string why = std::strerror(errno);
    out.partial.clear();
    throw Failure{path + ": cannot write: " + why};
  }
  out.stream = &out.file;
}

void finishOutput(Output& out) {
  if (out.path.empty()) {
    std::cout.flush();
    if (!std::cout) throw Failure{"standard output: write failed"};
    return;
  }
  out.file.flush();
  const bool written = static_cast<bool>(out.file);
  out.file.close();
  if (!written) throw Failure{out.path + ": write failed (disk full?)"};
  const int fd = ::open(out.partial.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced || std::rename(out.partial.c_str(), out.path.c_str()) != 0)
    throw Failure{out.path + ": cannot put in place: " + std::strerror(errno)};
  out.partial.clear();
}

}  // namespace defchart::cli
