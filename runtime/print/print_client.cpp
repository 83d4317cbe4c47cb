#include "runtime/print/print_client.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

  // A client that goes away unread is an error here, not the end of the
  // program.
  std::size_t sent = 0;
  int writeError = writeHoldingSigpipe(fds[1], document, sent);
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
