#include "runtime/print/pipe_guard.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace rt::printing {

int writeHoldingSigpipe(int fd, std::string_view data, std::size_t& sent) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  sigset_t pending;
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;

  int result = 0;
  while (sent < data.size()) {
    ssize_t w = ::write(fd, data.data() + sent, data.size() - sent);
    if (w < 0) {
      if (errno == EINTR) continue;
      result = errno;
      break;
    }
    if (w == 0) {
      result = EIO;
      break;
    }
    sent += static_cast<std::size_t>(w);
  }
  // The SIGPIPE of a failed write is pending now: take it before the mask
  // lets it through. Only a write to a pipe raises it, and only this thread.
  if (result == EPIPE && !wasPending) {
    timespec zero{};
    while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return result;
}

}  // namespace rt::printing
