// Two copies of the chart program on one data path, each in a terminal of
// its own: the second waits until the first has left or was killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using qc::testing::TmuxSession;

const fs::path chartProgram = fs::path(QC_PACKAGE_DIR) / "defchart";

// A working directory with SP.DAT naming DATA\, and a program directory with
// the chart program and a PKGMENU stand-in that stays running.
class SharedInstallation {
 public:
  SharedInstallation() {
    static int counter = 0;
    root_ = fs::temp_directory_path() / ("qc-lock-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(root_ / "work" / "DATA");
    fs::create_directories(root_ / "bin");
    fs::copy_file(chartProgram, program());
    std::ofstream(root_ / "bin" / "PKGMENU") << "#!/bin/sh\necho PKGMENU STAND-IN RUNNING\nexec sleep 30\n";
    fs::permissions(root_ / "bin" / "PKGMENU", fs::perms::owner_all);
    std::ofstream(root_ / "work" / "SP.DAT") << "DATA\\\r\nC\r\nX\r\nREPORT\r\n";
  }
  ~SharedInstallation() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path program() const { return root_ / "bin" / "defchart"; }
  fs::path workdir() const { return root_ / "work"; }

  qc::testing::TmuxOptions options() const { return {.argv = {program().string()}, .workdir = workdir()}; }

 private:
  fs::path root_;
};

std::string inUseBy(pid_t pid) {
  return "Data Path DATA\\ In Use by Process " + std::to_string(pid) + ". <F10> CONTINUE, <esc> QUIT TO DOS";
}

TEST(TwoChartProgramsOnOneDataPath, TheSecondWaitsUntilTheOthersHandOver) {
  SharedInstallation inst;
  TmuxSession first(inst.options());
  ASSERT_TRUE(first.waitForText("OPTION MENU")) << first.capture();

  TmuxSession second(inst.options());
  ASSERT_TRUE(second.waitForText(inUseBy(first.pid()))) << second.capture();
  EXPECT_EQ(second.row(24).substr(0, inUseBy(first.pid()).size()), inUseBy(first.pid()));
  EXPECT_EQ(second.capture().find("OPTION MENU"), std::string::npos);

  // The hand-over starts PKGMENU in the first one's place: the lock ends
  // with the chart program, though the process goes on. The second does not
  // notice before a key, so a third copy gets in first.
  first.sendKeys({"Escape"});
  ASSERT_TRUE(first.waitForText("PKGMENU STAND-IN RUNNING")) << first.capture();
  TmuxSession third(inst.options());
  ASSERT_TRUE(third.waitForText("OPTION MENU")) << third.capture();
  EXPECT_NE(second.capture().find(inUseBy(first.pid())), std::string::npos) << "only a key tries again";

  // F10 finds the path held by the third: the message stays, naming it.
  second.sendKeys({"F10"});
  ASSERT_TRUE(second.waitForText(inUseBy(third.pid()))) << second.capture();
  third.sendKeys({"Escape"});
  ASSERT_TRUE(third.waitForText("PKGMENU STAND-IN RUNNING")) << third.capture();
  second.sendKeys({"F10"});
  ASSERT_TRUE(second.waitForText("OPTION MENU")) << second.capture();
  EXPECT_EQ(second.capture().find("In Use"), std::string::npos);
}

TEST(TwoChartProgramsOnOneDataPath, AKilledCopyLeavesNoLockBehind) {
  SharedInstallation inst;
  TmuxSession first(inst.options());
  ASSERT_TRUE(first.waitForText("OPTION MENU")) << first.capture();
  TmuxSession second(inst.options());
  ASSERT_TRUE(second.waitForText(inUseBy(first.pid()))) << second.capture();

  ASSERT_EQ(::kill(first.pid(), SIGKILL), 0);
  ASSERT_TRUE(first.waitUntilEnded()) << first.capture();
  second.sendKeys({"F10"});
  ASSERT_TRUE(second.waitForText("OPTION MENU")) << second.capture();

  // And a third copy now waits for the second.
  TmuxSession third(inst.options());
  ASSERT_TRUE(third.waitForText(inUseBy(second.pid()))) << third.capture();
  third.sendKeys({"Escape"});
  ASSERT_TRUE(third.waitUntilEnded()) << third.capture();
  EXPECT_EQ(third.exitStatus(), "1") << "it could not have its data path";
  EXPECT_FALSE(third.alternateScreenOn());
}

}  // namespace
