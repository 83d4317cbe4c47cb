// The one error handler: device and disk errors are put right and tried
// again; any other error ends the program without the hand-back.
#include "doeview/shell/error_handler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "doeview/shell/frame.h"
#include "doeview/shell/locations.h"
#include "doeview/shell/startup.h"
#include "runtime/files.h"
#include "runtime/screen.h"
#include "tests/doeview/shell/fixture.h"
#include "tests/support/unprivileged.h"

namespace doeview::testing {
namespace {

namespace fs = std::filesystem;

// Raises runtime errors by number, or provokes them through a whole program run, and checks what
// the handler shows in row 25 and how the program goes on. Device and disk errors must return
// Retry with the screen state restored; the others must end the program with status 1. The message
// is gone or the program over once the key is used, so each test captures row 25 in a callback at
// the moment the key is taken.
class ErrorHandler : public DoeviewTest {};

TEST_F(ErrorHandler, DeviceAndDiskErrorsWaitForAKeyAndTryAgain) {
  const std::vector<std::pair<int, std::string>> cases = {
      {69, "COMMUNICATION ERROR, "}, {24, "DEVICE ERROR, "},       {25, "DEVICE ERROR, "},
      {57, "DEVICE I/O ERROR, "},    {68, "DEVICE NOT FOUND, "},   {72, "DISK ERROR, "},
      {71, "DISK NOT READY, "},      {70, "DISK WRITE PROTECT, "}, {27, "OUT OF PAPER, "},
  };
  for (const auto& c : cases) {
    const int number = c.first;  // plain variables: clang 14 cannot capture structured bindings
    const std::string& text = c.second;
    SCOPED_TRACE(number);
    st.block = smallExperiment();
    installErrorHandler(st);
    std::string shown;
    rt::Cell shownCell;
    whenKeyTaken("x", [&] {
      shown = row(25);
      shownCell = rt.screen.at(25, 1);
    });
    // Starts as something other than the expected Retry, so the handler's answer must really
    // arrive.
    rt::ErrorAction action = rt::ErrorAction::Resume;
    auto out = run("x", [&] {
      drawFrame(st, screen::criteria);
      // An arbitrary spot away from row 25; writing the message moves the cursor, and the step
      // tried again relies on finding it here.
      rt::locate(rt, 8, 46);
      rt.location = locationAverages;
      action = rt::raiseError(rt, number);
    });
    EXPECT_FALSE(out.scriptEnded || out.ended || out.handedOver);
    EXPECT_EQ(action, rt::ErrorAction::Retry);
    const std::string message = text + "CORRECT AND PRESS ANY KEY ";
    // The message fills the whole row: for error 69 its 47 characters are followed by 33 blanks,
    // so nothing of the old row shows through.
    EXPECT_EQ(shown, message + std::string(80 - message.size(), ' '));
    EXPECT_EQ(shownCell.fg, 10);
    EXPECT_EQ(shownCell.bg, 0);
    EXPECT_EQ(row(25), std::string(80, ' ')) << "row 25 cleared after the key";
    EXPECT_EQ(rt.screen.row, 8) << "the cursor goes back for the step tried again";
    EXPECT_EQ(rt.screen.col, 46);
    // The message was in 10 on 0, but these colours must be current again afterwards.
    EXPECT_EQ(rt.screen.fg, 15);
    EXPECT_EQ(rt.screen.bg, 9);
  }
}

TEST_F(ErrorHandler, AnyOtherErrorEndsWithoutTheHandBack) {
  // With the program to return to in place, a missing hand-over can only be the handler's
  // decision.
  installProgram("anova");
  const std::vector<std::pair<int, int>> cases = {{52, 30}, {53, 90}, {61, 90}, {11, 80}, {6, 70}};
  for (const auto& c : cases) {
    const int number = c.first, location = c.second;  // plain variables, as above
    SCOPED_TRACE(number);
    installErrorHandler(st);
    std::string shown;
    whenKeyTaken("x", [&] { shown = trimmedRow(25); });
    auto out = run("x", [&] {
      // The message prints this location as its line number, so it is set before the error is
      // raised.
      rt.location = location;
      rt::raiseError(rt, number);
      ADD_FAILURE() << "the handler came back";
    });
    EXPECT_TRUE(out.ended);
    EXPECT_FALSE(out.handedOver);
    EXPECT_EQ(out.endStatus, 1);
    EXPECT_EQ(keysLeft(), 0u);
    EXPECT_EQ(shown, "SYSTEM ERROR #  " + std::to_string(number) + "  AT LINE #  " + std::to_string(location) +
                         " .  PRESS ANY KEY TO EXIT.");
  }
}

TEST_F(ErrorHandler, AMissingExperimentProgramEndsTheProgram) {
  writeBlock(smallExperiment());
  std::string shown;
  whenKeyTaken("x", [&] { shown = trimmedRow(25); });
  // No anova is installed, so the hand-back after ESC fails with error 53; the x then answers the
  // message.
  auto out = run("{ESC}x", [&] { startProgram(st); });
  EXPECT_TRUE(out.ended);
  EXPECT_FALSE(out.handedOver);
  EXPECT_EQ(shown, "SYSTEM ERROR #  53  AT LINE #  90 .  PRESS ANY KEY TO EXIT.");
}

// A read-only working directory when the block goes back: the user makes it
// writable, presses a key, and the block is written and handed back.
TEST_F(ErrorHandler, AWriteProtectedDirectoryIsPutRightAndTheHandBackGoesOn) {
  installProgram("anova");
  const std::string handed = writeBlock(smallExperiment());
  qc::testing::handOverTree(work);
  std::string shown;
  whenKeyTaken("x", [&] {
    shown = trimmedRow(25);
    // The directory becomes writable while the key is being taken, before the handler returns, so
    // the retry succeeds.
    fs::permissions(work, fs::perms::owner_all);
  });
  rt::RunOutcome out;
  {
    // Permission bits do not hold back root. The inner scope ends this state before the results
    // are read.
    qc::testing::ScopedUnprivileged nobody;
    fs::permissions(work, fs::perms::owner_read | fs::perms::owner_exec);
    out = run("{ESC}x", [&] { startProgram(st); });
  }
  EXPECT_EQ(shown, "DISK WRITE PROTECT, CORRECT AND PRESS ANY KEY");
  EXPECT_TRUE(out.handedOver);
  EXPECT_EQ(keysLeft(), 0u);
  std::string expected = handed;
  // The explicit length keeps the two zero bytes, at which a plain C string would end. No other
  // byte of the block may differ.
  expected.replace(3632, 4, std::string("\x00\x00\x80\xBF", 4));
  EXPECT_EQ(blockFile(), expected) << "H keeps 9 by 14";
}

}  // namespace
}  // namespace doeview::testing
