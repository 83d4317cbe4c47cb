#include "runtime/print/print_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "runtime/print/pipe_guard.h"

extern char** environ;

namespace rt::printing {

bool validPrinterName(const std::string& name) {
  if (name.empty() || name.size() > 127 || name[0] == '-') return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 32 || u >= 127 || c == '/' || c == '#' || c == '\\') return false;
  }
  return true;
}

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, for poll; 0 once it has passed.
int msLeft(Clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

// Sends the document into the pipe as the client reads it, until the
// deadline. 0, the write's errno value, or ETIMEDOUT.
int sendBefore(int fd, const std::string& document, Clock::time_point deadline) {
  std::size_t sent = 0;
  for (;;) {
    int e = writeHoldingSigpipe(fd, document, sent);
    if (e != EAGAIN) return e;
    pollfd p{fd, POLLOUT, 0};
    int n = ::poll(&p, 1, msLeft(deadline));
    if (n == 0) return ETIMEDOUT;
    if (n < 0 && errno != EINTR) return errno;
  }
}

// Waits for the client to end until the deadline; a client still running
// then is stopped. 0 when it ended with success.
int finishBefore(pid_t pid, Clock::time_point deadline) {
  int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  bool late = false;
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    int n = 0;
    while ((n = ::poll(&p, 1, msLeft(deadline))) < 0 && errno == EINTR) {
    }
    late = n == 0;
    ::close(pidfd);
  }
  if (late) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  if (late) return ETIMEDOUT;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : EIO;
}

}  // namespace

int sendToPrintClient(const std::string& printer, const std::string& document, std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  // The program's end of the pipe does not block: a client that stops
  // reading must not hold the program beyond the deadline.
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The client starts with the default signal dispositions, whatever the
  // program holds back or ignores.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> args{"lp"};
  if (!printer.empty()) {
    args.emplace_back("-d");
    args.push_back(printer);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  int spawnError = posix_spawnp(&pid, "lp", &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (spawnError != 0) {
    ::close(fds[1]);
    return spawnError;
  }

  // A client that goes away unread is an error here, not the end of the
  // program.
  int writeError = sendBefore(fds[1], document, deadline);
  ::close(fds[1]);
  // Past the deadline the client is stopped and reaped at once.
  if (int e = finishBefore(pid, deadline)) return writeError == ETIMEDOUT ? ETIMEDOUT : e;
  // The client said it was done, yet did not read everything: not printed.
  return writeError;
}

}  // namespace rt::printing
