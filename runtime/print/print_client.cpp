#include "runtime/print/print_client.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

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

// Writes all of `data` with SIGPIPE held back, so a client that goes away
// is an error here and not the end of the program.
int writeAllHoldingSigpipe(int fd, const std::string& data) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  sigset_t pending;
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;

  int result = 0;
  std::size_t sent = 0;
  while (sent < data.size()) {
    ssize_t w = ::write(fd, data.data() + sent, data.size() - sent);
    if (w < 0) {
      if (errno == EINTR) continue;
      result = errno;
      break;
    }
    sent += static_cast<std::size_t>(w);
  }
  if (!wasPending) {
    timespec zero{};
    while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return result;
}

}  // namespace

int sendToPrintClient(const std::string& printer, const std::string& document) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;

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

  int writeError = writeAllHoldingSigpipe(fds[1], document);
  ::close(fds[1]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return EIO;
  // The client said it was done, yet did not read everything: not printed.
  if (writeError != 0) return writeError;
  return 0;
}

}  // namespace rt::printing
