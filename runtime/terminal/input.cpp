#include "runtime/terminal/input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "runtime/terminal/key_decoder.h"
#include "runtime/terminal/output.h"
#include "runtime/terminal/signals.h"
#include "runtime/terminal/terminal_state.h"

namespace rt::terminal {
namespace {

// How long the rest of an escape sequence may take to arrive before a lone
// ESC counts as the Esc key.
constexpr std::chrono::milliseconds escapeWait{25};
// How long the rest of a terminal's answer may take (over a slow line):
// until then its start is not taken for keys.
constexpr std::chrono::milliseconds replyWait{300};

std::chrono::milliseconds restWait(const TerminalState& s) {
  return replyMayFollow(s.pending) ? replyWait : escapeWait;
}

[[noreturn]] void terminalGone() { throw EndProgram{1}; }

// Decodes what has arrived; a sequence cut off for its wait is complete.
void decodePending(TerminalState& s, bool quiet) {
  if (s.pending.empty()) return;
  auto d = decodeKeys(s.pending, !quiet, s.terminfoKeys);
  s.keys.insert(s.keys.end(), d.keys.begin(), d.keys.end());
  for (const TerminalReply& r : d.replies) noteReply(s.detection, r);
  s.pending.erase(0, d.consumed);
  if (!s.pending.empty() && d.consumed > 0) s.pendingSince = Clock::now();
}

// Bytes that have come, added to what waits to be decoded; false when the
// terminal is gone.
bool readInput(TerminalState& s) {
  char buf[4096];
  ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (got <= 0) return false;
  if (s.pending.empty()) s.pendingSince = Clock::now();
  s.pending.append(buf, static_cast<std::size_t>(got));
  decodePending(s, false);
  return true;
}

bool keyReady(const TerminalState& s) { return !s.keys.empty() && !s.tooSmall; }

}  // namespace

bool keyWaiting(Runtime& rt, int timeoutMs) {
  TerminalState& s = state();
  if (!s.attached) terminalGone();
  if (keyReady(s)) return true;
  const bool forever = timeoutMs < 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  bool looked = false;
  for (;;) {
    auto now = Clock::now();
    if (!s.pending.empty() && now >= s.pendingSince + restWait(s)) decodePending(s, true);
    if (keyReady(s)) return true;
    bool timeUp = !forever && now >= deadline;
    if (timeUp && looked) return false;

    // Sleep in the kernel until input, a resize, the end of the time or of
    // the wait for the rest of an escape sequence.
    int waitMs = -1;
    if (timeUp) {
      waitMs = 0;
    } else if (!forever || !s.pending.empty()) {
      auto until = forever ? s.pendingSince + restWait(s) : deadline;
      if (!s.pending.empty()) until = std::min(until, s.pendingSince + restWait(s));
      waitMs =
          static_cast<int>(std::max<long long>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count(), 0));
    }
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {s.resizePipe[0], POLLIN, 0}};
    int n = ::poll(fds, 2, waitMs);
    looked = true;
    if (n < 0) {
      if (errno == EINTR) continue;
      terminalGone();
    }
    if (fds[1].revents & POLLIN) terminalChanged(rt, takeNotices(s.resizePipe[0]));
    if (fds[0].revents & POLLNVAL) terminalGone();
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !readInput(s))
      terminalGone();  // hung up: no key will ever come
  }
}

void awaitReplies(TerminalState& s, std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  while (!s.detection.answered) {
    const auto now = Clock::now();
    if (now >= deadline) return;
    struct pollfd fd {
      STDIN_FILENO, POLLIN, 0
    };
    const int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
    const int n = ::poll(&fd, 1, ms);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || (fd.revents & POLLNVAL)) return;
    if (!readInput(s)) return;  // the key wait will find the terminal gone
  }
}

Key takeKey(Runtime& rt) {
  TerminalState& s = state();
  while (!keyReady(s)) keyWaiting(rt, -1);
  Key k = s.keys.front();
  s.keys.pop_front();
  return k;
}

}  // namespace rt::terminal
