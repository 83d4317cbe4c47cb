// The output of a command: standard output or a file put in place whole.
#include "standins/anova/cli/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "standins/anova/cli/session.h"

namespace anova::cli {

namespace {

// All of `bytes` to the descriptor; false with errno set when a write fails.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

void writeOutput(const std::string& path, std::string_view bytes) {
  if (path.empty() || path == "-") {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    if (!std::cout) throw Failure{"standard output", 0, "write failed"};
    return;
  }
  const std::string partial = path + ".partial";
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw Failure{path, 0, std::string("cannot write: ") + std::strerror(errno)};
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  const int writeErrno = errno;
  ::close(fd);
  if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
    const int e = written ? errno : writeErrno;
    std::remove(partial.c_str());
    throw Failure{path, 0, std::string(written ? "cannot put in place: " : "write failed: ") + std::strerror(e)};
  }
}

}  // namespace anova::cli
