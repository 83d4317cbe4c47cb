#include "runtime/terminal/output.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/terminal/deferred_show.h"
#include "runtime/terminal/modes.h"
#include "runtime/terminal/screen_layout.h"
#include "runtime/terminal/screen_writer.h"
#include "runtime/terminal/terminfo.h"

namespace rt::terminal {
namespace {

// Sends what differs between the terminal and `next`, in one write. Runs on
// the program's thread, or on the deferred show's while the program works.
void writeFrame(TerminalState& s, const TerminalFrame& next) {
  s.output.clear();
  if (!s.entered) {
    s.output = s.enterScreen;
    s.entered = true;
  }
  s.output += updateTerminal(s.caps, s.shows, next);
  if (!s.output.empty()) writeAll(s.output.data(), s.output.size());
}

}  // namespace

void writeAll(const char* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = ::write(STDOUT_FILENO, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // A terminal left in non-blocking mode: wait until it takes more.
      struct pollfd p {
        STDOUT_FILENO, POLLOUT, 0
      };
      if (::poll(&p, 1, 5000) > 0) continue;
      return;
    }
    if (n <= 0) return;  // the terminal is gone: the key wait will tell
    done += static_cast<std::size_t>(n);
  }
}

void measure(TerminalState& s) {
  struct winsize ws {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    s.rows = ws.ws_row;
    s.cols = ws.ws_col;
  } else if (s.haveTerminfo) {
    describedSize(s.rows, s.cols);
  }
  s.tooSmall = !screenFits(s.rows, s.cols);
}

void present(Runtime& rt) {
  TerminalState& s = state();
  cancelShow();
  if (!s.raw) return;
  writeFrame(s, s.tooSmall ? tooSmallFrame(s.rows, s.cols) : composeFrame(rt, s.rows, s.cols));
}

// Counted from the first call since the screen was last shown.
void working(Runtime& rt, bool renew) {
  TerminalState& s = state();
  if (!s.raw || s.tooSmall || (!renew && showScheduled())) return;
  scheduleShow([next = composeFrame(rt, s.rows, s.cols)] { writeFrame(state(), next); }, workShownAfter, renew);
}

void terminalChanged(Runtime& rt, bool continued) {
  TerminalState& s = state();
  cancelShow();
  if (!s.raw) return;
  measure(s);
  s.shows = TerminalShows{};  // after a resize or a stop, what the terminal shows is not known
  if (continued) s.entered = false;
  present(rt);
}

// The last screen stays, as the program left it, until the next program
// draws its first one.
void suspend(Runtime& rt) {
  TerminalState& s = state();
  if (!s.raw) return;
  present(rt);
  std::string bytes = s.caps.sgr0 + s.caps.cnorm;
  writeAll(bytes.data(), bytes.size());
  leaveKeyMode(s);
}

void resume(Runtime& rt) {
  TerminalState& s = state();
  cancelShow();
  if (!s.attached || s.raw) return;
  enterKeyMode(s);
  measure(s);
  s.shows = TerminalShows{};
  present(rt);
}

void giveScreenBack(TerminalState& s, const std::string& leaveScreen) {
  // A terminal without an alternate screen goes on from the last line.
  std::string bytes = expand(s.caps.cup, s.rows - 1, 0) + s.caps.sgr0 + s.caps.cnorm + leaveScreen;
  writeAll(bytes.data(), bytes.size());
  leaveKeyMode(s);
}

}  // namespace rt::terminal
