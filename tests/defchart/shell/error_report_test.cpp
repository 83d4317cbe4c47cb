// The row-25 messages of every error group, the keys each takes and what
// the handler does with the answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defchart/shell/error_handler.h"
#include "defchart/shell/frame.h"
#include "runtime/screen.h"
#include "screen_picture.h"
#include "tests/defchart/fixture.h"

namespace defchart::testing {
namespace {

// The ways a call of errorHandler can finish: Retry when it returns, Restart when it throws
// rt::RestartProgram, End when the program ends inside the call so that neither happens.
enum class Outcome { Retry, Restart, End };

struct ErrorCase {
  int number, location;
  std::string message;
  std::string keys;
  Outcome outcome;
};

// The tails of the messages carry their own punctuation: offer starts with a blank because its
// messages end in a comma, and quit starts with the full stop that closes the sentence.
const std::string offer = " <F10> CONTINUE, <esc> QUIT TO DOS";
const std::string quit = ".  <esc> Quit to DOS";
const std::string diskFull = "Data Disk is Full.  Esc to Continue.";

class ErrorReport : public DefchartTest {
 protected:
  // The handler's answer to the keys, as the failing operation or the
  // program's loops see it.
  Outcome answer(int number, int location, const std::string& keys) {
    // End is the starting value because nothing in the lambda runs after the program has ended;
    // only a return or the catch replaces it. The check of out.ended below makes sure that End was
    // really reached that way.
    Outcome result = Outcome::End;
    auto out = run(keys, [&] {
      try {
        EXPECT_EQ(errorHandler(st, number, location), rt::ErrorAction::Retry);
        result = Outcome::Retry;
      } catch (const rt::RestartProgram&) {
        result = Outcome::Restart;
      }
    });
    // Together with keysLeft() this pins the answer to the last key of the script. If the handler
    // took an earlier key as the answer, keys would be left over; if it ignored the last one, the
    // script would run out. So in "x{F10}{ENTER}{ESC}" the first three keys must have been
    // ignored.
    EXPECT_FALSE(out.scriptEnded) << "the message still waits for a key";
    EXPECT_EQ(out.ended, result == Outcome::End);
    if (out.ended) {
      EXPECT_EQ(out.endStatus, 1) << "ended by a failure";
    }
    EXPECT_EQ(keysLeft(), 0u);
    return result;
  }
};

TEST_F(ErrorReport, MessagesKeysAndAnswersOfEveryGroup) {
  const std::vector<ErrorCase> cases = {
      // Recoverable: F10 tries again, Esc ends, other keys are ignored.
      {24, 20, "DEVICE ERROR," + offer, "x{ENTER}{F9}{F10}", Outcome::Retry},
      {25, 20, "DEVICE ERROR," + offer, "{F10}", Outcome::Retry},
      {57, 20, "DEVICE ERROR," + offer, "{F10}", Outcome::Retry},
      {68, 20, "DEVICE ERROR," + offer, "{F10}", Outcome::Retry},
      {27, 20, "OUT OF PAPER," + offer, "{F10}", Outcome::Retry},
      {64, 20, "BAD FILE/DIRECTORY NAME," + offer, "{F10}", Outcome::Retry},
      {69, 20, "COMMUNICATION ERROR," + offer, "{F10}", Outcome::Retry},
      {70, 60, "DISK WRITE PROTECT," + offer, "{F10}", Outcome::Retry},
      {70, 60, "DISK WRITE PROTECT," + offer, "x{ESC}", Outcome::End},
      {71, 20, "DISK NOT READY," + offer, "{F10}", Outcome::Retry},
      {76, 20, "PATH NOT FOUND," + offer, "{F10}", Outcome::Retry},
      {72, 20, "SYSTEM ERROR  72  OCCURED ON LINE  20 " + offer, "{F10}", Outcome::Retry},
      {53, 10, "Configuration File Not Found" + quit, "x{ENTER}{F10}", Outcome::Retry},
      {53, 10, "Configuration File Not Found" + quit, "{ESC}", Outcome::End},
      {71, 100, "Main Selection Program Not Available" + quit, "x{F10}", Outcome::Retry},
      // Disk full: only Esc, and the program starts over.
      {61, 60, diskFull, "x{F10}{ENTER}{ESC}", Outcome::Restart},
      {67, 60, diskFull, "{ESC}", Outcome::Restart},
      // Fatal: any key ends.
      {53, 60, "SYSTEM ERROR  53  OCCURED ON LINE  60 " + quit, "{F10}", Outcome::End},
      {52, 10, "SYSTEM ERROR  52  OCCURED ON LINE  10 " + quit, "x", Outcome::End},
      {62, 10, "SYSTEM ERROR  62  OCCURED ON LINE  10 " + quit, "{ESC}", Outcome::End},
      {53, 100, "Main Selection Program Not Available" + quit, "{F10}", Outcome::End},
      {5, 30, "SYSTEM ERROR  5  OCCURED ON LINE  30 " + quit, "{ENTER}", Outcome::End},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "error " << c.number << " at " << c.location << " keys " << c.keys);
    // The message, written over the frame's row 25 in the colours of the moment.
    drawFrame(st, 1, 1, 0);
    Picture frame = framePicture();
    // Rows 1 to 24 are taken from the screen itself, so the comparisons below judge only row 25,
    // which stays as framePicture() gives it.
    for (int r = 1; r <= 24; ++r)
      for (int col = 1; col <= 80; ++col) frame.at(r, col) = cell(r, col);
    // With no keys the handler writes its message and stops at its first wait, which leaves the
    // message on the screen to be compared.
    auto shown = run("", [&] { errorHandler(st, c.number, c.location); });
    EXPECT_TRUE(shown.scriptEnded);
    Picture message = frame;
    message.put(25, 1, c.message, normal);
    EXPECT_TRUE(sameScreen(rt.screen, message));
    EXPECT_EQ(st.errorLocation, c.location);

    // The first run left its message in row 25, so the frame is drawn again before the keys are
    // tried. Otherwise the Retry check could not tell a blanked line from the frame's own.
    drawFrame(st, 1, 1, 0);
    Outcome got = answer(c.number, c.location, c.keys);
    // The outcomes are compared as integers so that a failure prints plain numbers.
    EXPECT_EQ(static_cast<int>(got), static_cast<int>(c.outcome));
    // The handler also leaves its answer in st.errorCode: 0 for try again, 1 for start over, -1
    // for end. A new outcome needs its own value and case here.
    switch (c.outcome) {
      case Outcome::Retry:
        // F10 blanks the message line.
        EXPECT_EQ(st.errorCode, 0);
        EXPECT_TRUE(sameScreen(rt.screen, frame));
        EXPECT_EQ(rt.screen.fg, 15);
        EXPECT_EQ(rt.screen.bg, 9);
        break;
      case Outcome::Restart: EXPECT_EQ(st.errorCode, 1); break;
      case Outcome::End: {
        EXPECT_EQ(st.errorCode, -1);
        EXPECT_TRUE(sameScreen(rt.screen, Picture(normal))) << "the screen is cleared";
        break;
      }
    }
  }
}

// The whole screen is cleared in colour 1 on 0 first, so a message line blanked in any other
// colour would show up as a difference. The colours must also still be 1 and 0 afterwards, not the
// 15 on 9 of text mode.
TEST_F(ErrorReport, F10InGraphicsModeBlanksTheLineInTheColoursOfTheChart) {
  st.graphicsActive = 1;
  rt::color(rt, 1, 0);
  rt::cls(rt);
  Outcome got = answer(71, 500, "{F10}");
  EXPECT_EQ(static_cast<int>(got), static_cast<int>(Outcome::Retry));
  EXPECT_TRUE(sameScreen(rt.screen, Picture(Colour{1, 0})));
  EXPECT_EQ(rt.screen.fg, 1);
  EXPECT_EQ(rt.screen.bg, 0);
}

// Here the screen starts in 7 on 0, colours the handler does not use for its blank line, so the
// extent of that line can be seen. The handler ends with 15 on 9 and does not go back to the
// colours it found.
TEST_F(ErrorReport, F10InTextModeLeavesTheOrdinaryColours) {
  rt::color(rt, 7, 0);
  rt::cls(rt);
  answer(71, 20, "{F10}");
  Picture want(Colour{7, 0});
  // Only 79 blanks are written: column 80 of row 25 keeps the 7 on 0 of the cleared screen.
  want.put(25, 1, std::string(79, ' '), highlight);
  EXPECT_TRUE(sameScreen(rt.screen, want));
  EXPECT_EQ(rt.screen.fg, 15);
  EXPECT_EQ(rt.screen.bg, 9);
}

}  // namespace
}  // namespace defchart::testing
