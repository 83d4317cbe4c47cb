// The chart program in a real pseudo-terminal: start-up, typing and leaving
// for the main selection program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using qc::testing::TmuxSession;

const fs::path chartProgram = fs::path(QC_PACKAGE_DIR) / "defchart";

// A working directory with SP.DAT and a data directory, and a program
// directory holding a copy of the chart program and a PKGMENU stand-in that
// leaves a marker and says it runs.
class Installation {
 public:
  // The process id and the counter together give each object its own directory, so tests running
  // at the same time do not share files.
  Installation() {
    static int counter = 0;
    root_ = fs::temp_directory_path() / ("qc-defchart-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(root_ / "work" / "DATA");
    fs::create_directories(root_ / "bin");
    fs::copy_file(chartProgram, program());
    // The temporary stream is closed at the end of the statement, so the script is complete before
    // it can be run. It writes the marker before it prints, so a test that has seen the text can
    // look for the marker at once. The sleep keeps the text on the screen.
    std::ofstream(root_ / "bin" / "PKGMENU")
        << "#!/bin/sh\necho started > '" << marker().string() << "'\necho PKGMENU STAND-IN RUNNING\nexec sleep 30\n";
    // A file made by ofstream has no execute permission, and the hand-over needs it.
    fs::permissions(root_ / "bin" / "PKGMENU", fs::perms::owner_all);
    // The data path is relative and is found because the session starts in the work directory.
    std::ofstream(root_ / "work" / "SP.DAT") << "DATA\\\r\nC\r\nX\r\nREPORT\r\n";
  }
  ~Installation() {
    // With an error code remove_all reports a failed removal instead of throwing, which a
    // destructor must not do.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path program() const { return root_ / "bin" / "defchart"; }
  fs::path workdir() const { return root_ / "work"; }
  fs::path marker() const { return root_ / "handed-over"; }
  void removeConfiguration() const { fs::remove(root_ / "work" / "SP.DAT"); }

 private:
  fs::path root_;
};

TEST(ChartProgramInATerminal, EscRightAfterStartHandsOverWithoutAQuestion) {
  Installation inst;
  // The session is declared after the installation and so is destroyed first, before the
  // directories it uses are removed.
  TmuxSession tmux({.argv = {inst.program().string()}, .workdir = inst.workdir()});
  ASSERT_TRUE(tmux.waitForText("OPTION MENU")) << tmux.capture();
  // Rows count from 0 here, so 22 is the screen's row 23. The path already ends in a backslash and
  // none is added.
  EXPECT_NE(tmux.row(22).find("Data Path: DATA\\"), std::string::npos) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("PKGMENU STAND-IN RUNNING")) << tmux.capture();
  EXPECT_TRUE(fs::exists(inst.marker()));
  EXPECT_EQ(tmux.capture().find("Any Data Not Saved"), std::string::npos);
}

TEST(ChartProgramInATerminal, TypedTextIsUpperCasedAndLeavingAsksAfterAPartScreen) {
  Installation inst;
  TmuxSession tmux({.argv = {inst.program().string()}, .workdir = inst.workdir()});
  ASSERT_TRUE(tmux.waitForText("OPTION MENU")) << tmux.capture();
  tmux.sendKeys({"F1"});
  ASSERT_TRUE(tmux.waitForText("PART DETAIL")) << tmux.capture();
  tmux.sendText("ab1c");
  // The terminal echoes some time after the keys are sent, so the test polls instead of looking
  // once. The first 40 columns limit the search to the left half of the row.
  ASSERT_TRUE(TmuxSession::waitFor([&] { return tmux.row(3).substr(0, 40).find("AB1C") != std::string::npos; }))
      << tmux.capture();
  EXPECT_EQ(tmux.capture().find("ab1c"), std::string::npos);
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("OPTION MENU")) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("Any Data Not Saved Will Be Lost")) << tmux.capture();
  // While the question is open nothing may have been handed over; the marker may appear only after
  // the y.
  EXPECT_FALSE(fs::exists(inst.marker()));
  tmux.sendText("y");
  ASSERT_TRUE(tmux.waitForText("PKGMENU STAND-IN RUNNING")) << tmux.capture();
  EXPECT_TRUE(fs::exists(inst.marker()));
}

TEST(ChartProgramInATerminal, MissingConfigurationEndsOnEscWithTheTerminalGivenBack) {
  Installation inst;
  inst.removeConfiguration();
  TmuxSession tmux({.argv = {inst.program().string()}, .workdir = inst.workdir()});
  ASSERT_TRUE(tmux.waitForText("Configuration File Not Found.  <esc> Quit to DOS")) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitUntilEnded()) << tmux.capture();
  EXPECT_EQ(tmux.exitStatus(), "1") << "ended by a failure";
  // Leaving the alternate screen is what gives the user's earlier terminal contents back.
  EXPECT_FALSE(tmux.alternateScreenOn());
  EXPECT_FALSE(fs::exists(inst.marker()));
}

}  // namespace
