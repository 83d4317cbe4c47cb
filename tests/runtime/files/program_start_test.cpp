/*
 * Checks how a program file is looked up by name and how control passes to it. The fixture gives
 * each test an empty program directory, its own PATH and an error log, and puts the process-wide
 * state back afterwards. findProgramFile returns a path or an empty string; startProgramFile
 * leaves by throwing ProgramHandedOver when the file is found, and otherwise raises error 53 and
 * follows the handler's answer.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/runtime.h"
#include "support.h"

namespace {

using qc::testing::ErrorLog;
using qc::testing::TempDir;
using rt::ErrorAction;
namespace fs = std::filesystem;

void installProgram(const fs::path& dir, const std::string& name, mode_t mode = 0755) {
  fs::create_directories(dir);
  qc::testing::writeBytes(dir / name, "#!/bin/sh\n");
  ::chmod((dir / name).c_str(), mode);
}

// PATH and the current directory as a test sets them, given back afterwards.
class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* p = std::getenv("PATH");
    // An unset PATH and an empty one are different states, so the flag is kept beside the text.
    // The text is copied because setenv may invalidate the pointer.
    hadPath_ = p != nullptr;
    if (p) savedPath_ = p;
    savedCwd_ = fs::current_path();
    rt_.programDirectory = (tmp_.path() / "package").string();
    fs::create_directories(rt_.programDirectory);
    qc::testing::recordErrors(rt_, log_);
  }
  void TearDown() override {
    if (hadPath_)
      ::setenv("PATH", savedPath_.c_str(), 1);
    else
      ::unsetenv("PATH");
    // TearDown runs before the members are destroyed, so the process has left the temporary
    // directory by the time tmp_ removes it.
    fs::current_path(savedCwd_);
  }
  void setPath(const std::string& value) { ::setenv("PATH", value.c_str(), 1); }

  TempDir tmp_;
  rt::Runtime rt_;
  ErrorLog log_;

 private:
  bool hadPath_ = false;
  std::string savedPath_;
  fs::path savedCwd_;
};

TEST_F(ProgramStart, ProgramDirectoryFirstThenPath) {
  const fs::path a = tmp_.path() / "a", b = tmp_.path() / "b";
  installProgram(a, "PKGMENU", 0644);  // not executable: passed over
  installProgram(b, "PKGMENU");
  setPath(a.string() + ":" + b.string());
  EXPECT_EQ(rt::findProgramFile(rt_, "PKGMENU"), (b / "PKGMENU").string());
  // The same name now exists in both places, and the program directory wins over PATH.
  installProgram(rt_.programDirectory, "PKGMENU");
  EXPECT_EQ(rt::findProgramFile(rt_, "PKGMENU"), rt_.programDirectory + "/PKGMENU");
  EXPECT_EQ(rt::findProgramFile(rt_, "b/PKGMENU"), "");
  EXPECT_EQ(rt::findProgramFile(rt_, ""), "");
}

TEST_F(ProgramStart, NeverTheCurrentDirectory) {
  const fs::path here = tmp_.path() / "here";
  installProgram(here, "anova");
  installProgram(here / "rel", "anova");
  fs::current_path(here);
  // An empty PATH entry traditionally means the current directory, so leading, trailing and
  // doubled colons are tried too. The copy in rel would be found if relative entries were
  // followed.
  for (const char* path : {"", ".", ":", ".:", "::.", "rel", "./rel"}) {
    setPath(path);
    EXPECT_EQ(rt::findProgramFile(rt_, "anova"), "") << '"' << path << '"';
  }
}

TEST_F(ProgramStart, MissingProgramRaises53AndTheRetryFindsItOnceInstalled) {
  setPath((tmp_.path() / "empty").string());
  log_.answer = [&](int, std::size_t before) {
    // The first error is retried with nothing changed and fails again; the second installs the
    // file. That gives exactly two errors before the handover.
    if (before == 1) installProgram(rt_.programDirectory, "PKGMENU");
    return ErrorAction::Retry;
  };
  rt_.location = 100;
  try {
    rt::startProgramFile(rt_, "PKGMENU");
    FAIL() << "returned without handing over";
  } catch (const rt::ProgramHandedOver& h) {
    EXPECT_EQ(h.name, "PKGMENU");
    EXPECT_EQ(h.path, rt_.programDirectory + "/PKGMENU");
  }
  EXPECT_EQ(log_.numbers, (std::vector<int>{53, 53}));
  EXPECT_EQ(log_.locations, (std::vector<int>{100, 100}));
}

TEST_F(ProgramStart, GivingUpReturnsToTheCaller) {
  setPath("");
  // The default answer gives up, so the call returns normally; a thrown ProgramHandedOver would
  // fail the test.
  rt::startProgramFile(rt_, "anova");
  EXPECT_EQ(log_.numbers, std::vector<int>{53});
}

}  // namespace
