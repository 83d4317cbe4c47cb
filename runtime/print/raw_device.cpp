#include "runtime/print/raw_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "runtime/print/pipe_guard.h"

namespace rt::printing {

namespace {

using Clock = std::chrono::steady_clock;

// How often a FIFO without a reader is tried again while the limit lasts.
constexpr std::chrono::milliseconds openRetryInterval{20};

void sleepFor(Clock::duration d) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
  timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  ::nanosleep(&ts, nullptr);  // a signal only makes this wait shorter
}

// Milliseconds left until the deadline, for poll; 0 once it has passed.
int msLeft(Clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

}  // namespace

int openRawDevice(const std::string& path, std::chrono::milliseconds limit, int& fd) {
  struct stat sb {};
  // A character device is opened as it always was: some drivers take
  // O_NONBLOCK at the open as more than "do not wait".
  const bool device = ::stat(path.c_str(), &sb) == 0 && S_ISCHR(sb.st_mode);
  const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | (device ? 0 : O_NONBLOCK);
  const Clock::time_point deadline = Clock::now() + limit;
  for (;;) {
    fd = ::open(path.c_str(), flags, 0666);
    if (fd >= 0) break;
    const int e = errno;
    if (e == EINTR) continue;
    // Without blocking, ENXIO is a FIFO nobody reads yet; anything else
    // that gives it (a socket) never opens.
    if (device || e != ENXIO || ::stat(path.c_str(), &sb) != 0 || !S_ISFIFO(sb.st_mode)) return e;
    const Clock::duration left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return ETIMEDOUT;
    sleepFor(std::min<Clock::duration>(left, openRetryInterval));
  }
  // Only a FIFO is written without blocking; whatever else was opened so
  // (a file, a device put there since the look) blocks as before.
  if (::fstat(fd, &sb) != 0 || !S_ISFIFO(sb.st_mode)) {
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0 && (fl & O_NONBLOCK) != 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  }
  return 0;
}

int writeRawDevice(int fd, std::string_view data, std::size_t& sent, std::chrono::milliseconds limit) {
  std::size_t progress = sent;
  Clock::time_point deadline = Clock::now() + limit;
  for (;;) {
    const int e = writeHoldingSigpipe(fd, data, sent);
    if (e != EAGAIN) return e;
    // The FIFO is full: wait for its reader to take bytes. The limit runs
    // from the last bytes that got out.
    if (sent != progress) {
      progress = sent;
      deadline = Clock::now() + limit;
    }
    if (Clock::now() >= deadline) return ETIMEDOUT;
    pollfd p{fd, POLLOUT, 0};
    int n = 0;
    while ((n = ::poll(&p, 1, msLeft(deadline))) < 0 && errno == EINTR) {
    }
    if (n == 0) return ETIMEDOUT;
    if (n < 0) return errno;
  }
}

void RawDeviceJob::close() {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace rt::printing
