#include "runtime/terminal/output.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/terminal/deferred_show.h"
#include "runtime/terminal/input.h"
#include "runtime/terminal/modes.h"
#include "runtime/terminal/picture_output.h"
#include "runtime/terminal/screen_layout.h"
#include "runtime/terminal/screen_writer.h"
#include "runtime/terminal/signals.h"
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
    s.pictureShown.shown = false;
  }
  s.output += s.queries;  // with the first screen, in its write
  s.queries.clear();
  if (s.pictureShown.shown && !next.picture) {
    // Back to text: the picture goes, and the screen is drawn whole, which
    // clears what is left of it.
    s.output += pictureRemoval(s.pictureShown);
    s.shows.known = false;
  }
  const bool cleared = !s.shows.known || s.shows.frame.rows != next.rows || s.shows.frame.cols != next.cols;
  s.output += updateTerminal(s.caps, s.shows, next);
  if (next.picture && s.encoder != nullptr) {
    const std::size_t before = s.output.size();
    if (!updatePicture(s.caps, s.pictureShown, *next.picture, cleared, *s.encoder, s.output)) {
      // The encoder failed (out of memory): braille from the next screen on.
      s.pictureFailed = true;
      s.shows.known = false;
    }
    if (s.output.size() != before) s.shows.cursorRow = s.shows.cursorCol = -1;  // left where the picture ended
  }
  if (!s.output.empty()) writeAll(s.output.data(), s.output.size());
}

// Decided once, when the program first shows a graphics screen: with what
// the terminal has answered, after a short wait for its answers if they
// have not all come.
void choosePicturesOnce(TerminalState& s) {
  if (s.picturesChosen) return;
  s.picturesChosen = true;
  // No show may be writing meanwhile (the one scheduled, if any, is made
  // again by the caller).
  cancelShow();
  if (!s.queries.empty()) {
    // A graphics screen before any other: the questions go out first.
    writeAll(s.queries.data(), s.queries.size());
    s.queries.clear();
  }
  if (s.asked && !s.detection.answered && s.graphicsSetting == GraphicsSetting::Auto) awaitReplies(s, answerWait);
  s.pictures = choosePictures(s.graphicsSetting, s.detection, s.pixelWidth, s.pixelHeight, s.rows, s.cols);
  if (s.pictures.protocol == PictureProtocol::Braille) return;
  std::string problem;
  s.encoder = pictureEncoder(problem);
  if (s.encoder == nullptr) {
    s.pictures.protocol = PictureProtocol::Braille;
    return;
  }
  if (s.pictures.protocol == PictureProtocol::Kitty) {
    // A program that ends by a signal leaves no picture behind either.
    std::string bytes(deleteKittyPictures);
    bytes += giveBackBytes(giveBackLimit - bytes.size());
    keepGiveBackBytes(bytes);
  }
}

TerminalFrame frameOf(const Runtime& rt, TerminalState& s) {
  if (s.tooSmall) return tooSmallFrame(s.rows, s.cols);
  if (rt.graphics.mode != 0 && rt.graphics.width > 0) {
    choosePicturesOnce(s);
    if (s.pictures.protocol != PictureProtocol::Braille && !s.pictureFailed)
      return composePictureFrame(rt, s.rows, s.cols, s.pictures);
  }
  return composeFrame(rt, s.rows, s.cols);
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
  s.pixelWidth = s.pixelHeight = 0;
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    s.rows = ws.ws_row;
    s.cols = ws.ws_col;
    s.pixelWidth = ws.ws_xpixel;
    s.pixelHeight = ws.ws_ypixel;
  } else if (s.haveTerminfo) {
    describedSize(s.rows, s.cols);
  }
  s.tooSmall = !screenFits(s.rows, s.cols);
  if (s.picturesChosen && s.pictures.protocol != PictureProtocol::Braille) {
    // The font may have changed with the size: the cells as they are now.
    int w = 0, h = 0;
    cellSizeOf(s.detection, s.pixelWidth, s.pixelHeight, s.rows, s.cols, w, h);
    if (w > 0) {
      s.pictures.cellWidth = w;
      s.pictures.cellHeight = h;
    }
  }
}

void present(Runtime& rt) {
  TerminalState& s = state();
  cancelShow();
  if (!s.raw) return;
  writeFrame(s, frameOf(rt, s));
}

// Counted from the first call since the screen was last shown.
void working(Runtime& rt, bool renew) {
  TerminalState& s = state();
  if (!s.raw || s.tooSmall || (!renew && showScheduled())) return;
  scheduleShow([next = frameOf(rt, s)] { writeFrame(state(), next); }, workShownAfter, renew);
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
  // A kitty picture would stay above the next program's screen.
  std::string bytes = pictureRemoval(s.pictureShown) + s.caps.sgr0 + s.caps.cnorm;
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
  std::string bytes =
      pictureRemoval(s.pictureShown) + expand(s.caps.cup, s.rows - 1, 0) + s.caps.sgr0 + s.caps.cnorm + leaveScreen;
  writeAll(bytes.data(), bytes.size());
  leaveKeyMode(s);
}

}  // namespace rt::terminal
