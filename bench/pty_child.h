// Children on a pseudo-terminal of their own, for the benchmarks that watch
// the terminal from the outside: starting one, reading what its terminal was
// sent, and ending it. Every wait has a time limit.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace bench {

// forkpty on a new terminal of rows by cols (and, where given, a window of
// pixelWidth by pixelHeight pixels). The child (return value 0) gets
// TERM=xterm-256color and no LINES or COLUMNS, so that the size comes from
// the terminal; the parent gets the child's pid and the master side.
inline pid_t forkOnTerminal(int& master, int rows, int cols, int pixelWidth = 0, int pixelHeight = 0) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_xpixel = static_cast<unsigned short>(pixelWidth);
  ws.ws_ypixel = static_cast<unsigned short>(pixelHeight);
  pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
  }
  return pid;
}

// Reads what the terminal was sent until it has been quiet for quietMs, for
// limitMs at most; the number of bytes read.
inline std::size_t drain(int master, int quietMs, int limitMs = 10000) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
  std::size_t total = 0;
  char buf[4096];
  while (Clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    int n = ::poll(&p, 1, quietMs);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !(p.revents & POLLIN)) return total;
    ssize_t got = ::read(master, buf, sizeof buf);
    if (got <= 0) return total;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

// Waits up to graceMs for the child to end by itself, then kills it; the
// child is reaped either way. True when it ended by itself.
inline bool reap(pid_t pid, int graceMs) {
  using Clock = std::chrono::steady_clock;
  if (pid <= 0) return true;
  const auto deadline = Clock::now() + std::chrono::milliseconds(graceMs);
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD)) return true;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

}  // namespace bench
