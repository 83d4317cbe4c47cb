// Other processes for the tests of the directory lock: one that tries the
// lock once and tells what it got, one that holds it until it is killed.
// Both are forked copies of the test with a Runtime of their own, so their
// lock is another open of the directory, as in another copy of a program.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "runtime/path_lock.h"
#include "runtime/runtime.h"

namespace qc::testing {

namespace detail {

inline void writeAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n <= 0) return;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

inline bool readAll(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = ::read(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace detail

// What rt::lockPath gives another process for `name` (it ends at once).
inline rt::PathLockResult lockInOtherProcess(const std::string& name) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::close(fds[0]);
    rt::PathLockResult result;
    {
      rt::Runtime other;
      result = rt::lockPath(other, name);
    }
    detail::writeAll(fds[1], &result, sizeof result);
    ::_exit(0);
  }
  ::close(fds[1]);
  rt::PathLockResult result;
  const bool got = detail::readAll(fds[0], &result, sizeof result);
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  if (!got) throw std::runtime_error("the other process told nothing");
  return result;
}

// A process that takes the lock of `name` and keeps it until it is killed
// (at the latest when the holder object goes).
class PathLockHolder {
 public:
  explicit PathLockHolder(const std::string& name) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::close(fds[0]);
      rt::Runtime other;
      const rt::PathLockResult result = rt::lockPath(other, name);
      detail::writeAll(fds[1], &result, sizeof result);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    const bool got = detail::readAll(fds[0], &result_, sizeof result_);
    ::close(fds[0]);
    if (!got) {
      kill();
      throw std::runtime_error("the holder told nothing");
    }
  }
  ~PathLockHolder() { kill(); }
  PathLockHolder(const PathLockHolder&) = delete;
  PathLockHolder& operator=(const PathLockHolder&) = delete;

  bool locked() const { return result_.outcome == rt::PathLockResult::Outcome::Locked; }
  pid_t pid() const { return pid_; }
  // SIGKILL, then reaped: the process is gone when this returns.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  rt::PathLockResult result_;
};

}  // namespace qc::testing
