// The directory lock: one holder at a time across processes, gone with its
// process, kept over a relock, not carried into a started program.
#include "runtime/path_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/runtime.h"
#include "support.h"
#include "support/path_lock_holder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using qc::testing::lockInOtherProcess;
using qc::testing::PathLockHolder;
using qc::testing::TempDir;
using Outcome = rt::PathLockResult::Outcome;

// "C:\tmp\qc-files-xyz\DATA" for /tmp/qc-files-xyz/data.
std::string dosName(const fs::path& parent, const std::string& upperName) {
  std::string s = "C:" + parent.string() + "/" + upperName;
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

TEST(PathLock, AnotherProcessIsRefusedAndToldTheHolder) {
  TempDir tmp;
  fs::create_directory(tmp.path() / "data");
  rt::Runtime rt;
  const rt::PathLockResult mine = rt::lockPath(rt, dosName(tmp.path(), "DATA"));
  ASSERT_EQ(mine.outcome, Outcome::Locked);
  EXPECT_EQ(rt.pathLock.hostPath, tmp / "data");

  const rt::PathLockResult other = lockInOtherProcess(tmp / "data");
  EXPECT_EQ(other.outcome, Outcome::Held);
  EXPECT_EQ(other.holderPid, ::getpid());
  // Only that directory: the one above it is free.
  EXPECT_EQ(lockInOtherProcess(tmp.path().string()).outcome, Outcome::Locked);
}

TEST(PathLock, TheLockOfAKilledProcessIsFree) {
  TempDir tmp;
  PathLockHolder holder(tmp.path().string());
  ASSERT_TRUE(holder.locked());
  const pid_t holderPid = holder.pid();
  rt::Runtime rt;
  rt::PathLockResult refused = rt::lockPath(rt, tmp.path().string());
  EXPECT_EQ(refused.outcome, Outcome::Held);
  EXPECT_EQ(refused.holderPid, holderPid);
  EXPECT_EQ(rt.pathLock.fd, -1);

  holder.kill();
  EXPECT_EQ(rt::lockPath(rt, tmp.path().string()).outcome, Outcome::Locked);
  EXPECT_EQ(lockInOtherProcess(tmp.path().string()).holderPid, ::getpid());
}

TEST(PathLock, RelockingKeepsTheLockAndAnotherDirectoryGivesItUp) {
  TempDir tmp;
  fs::create_directory(tmp.path() / "a");
  fs::create_directory(tmp.path() / "b");
  rt::Runtime rt;
  ASSERT_EQ(rt::lockPath(rt, tmp / "a").outcome, Outcome::Locked);
  const int fd = rt.pathLock.fd;
  // The restart after a full disk locks the same path again, by another name.
  EXPECT_EQ(rt::lockPath(rt, dosName(tmp.path(), "A\\")).outcome, Outcome::Locked);
  EXPECT_EQ(rt.pathLock.fd, fd);
  EXPECT_EQ(lockInOtherProcess(tmp / "a").outcome, Outcome::Held);

  ASSERT_EQ(rt::lockPath(rt, tmp / "b").outcome, Outcome::Locked);
  EXPECT_EQ(lockInOtherProcess(tmp / "a").outcome, Outcome::Locked);
  EXPECT_EQ(lockInOtherProcess(tmp / "b").outcome, Outcome::Held);

  rt::unlockPath(rt);
  EXPECT_EQ(rt.pathLock.fd, -1);
  EXPECT_EQ(lockInOtherProcess(tmp / "b").outcome, Outcome::Locked);

  {
    rt::Runtime gone;
    ASSERT_EQ(rt::lockPath(gone, tmp / "b").outcome, Outcome::Locked);
  }
  EXPECT_EQ(lockInOtherProcess(tmp / "b").outcome, Outcome::Locked);
}

TEST(PathLock, AStartedProgramDoesNotCarryTheLock) {
  TempDir tmp;
  rt::Runtime rt;
  ASSERT_EQ(rt::lockPath(rt, tmp.path().string()).outcome, Outcome::Locked);
  EXPECT_NE(::fcntl(rt.pathLock.fd, F_GETFD) & FD_CLOEXEC, 0);

  pid_t sleeper = -1;
  char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("30"), nullptr};
  ASSERT_EQ(::posix_spawnp(&sleeper, "sleep", nullptr, nullptr, argv, environ), 0);
  rt::unlockPath(rt);
  // Had the program been given the descriptor, it would hold the lock now.
  const rt::PathLockResult other = lockInOtherProcess(tmp.path().string());
  ::kill(sleeper, SIGKILL);
  ::waitpid(sleeper, nullptr, 0);
  EXPECT_EQ(other.outcome, Outcome::Locked);
}

TEST(PathLock, ANameThatIsNoReadableDirectoryGivesItsErrorNumber) {
  TempDir tmp;
  qc::testing::writeBytes(tmp.path() / "file", "x");
  fs::create_directory(tmp.path() / "closed");
  ::chmod(tmp.path().c_str(), 0755);
  ::chmod((tmp.path() / "closed").c_str(), 0311);
  struct Case {
    std::string name;
    int number;
  };
  const std::vector<Case> cases = {
      {tmp / "missing", rt::err::pathNotFound},
      {tmp / "missing/deeper", rt::err::pathNotFound},
      {tmp / "file", rt::err::pathNotFound},
      {tmp / "closed", rt::err::permissionDenied},
      {"", rt::err::badFileName},
  };
  rt::Runtime rt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qc::testing::ScopedUnprivileged nobody;
    const rt::PathLockResult r = rt::lockPath(rt, c.name);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.errorNumber, c.number);
    EXPECT_EQ(rt.pathLock.fd, -1);
  }
}

}  // namespace
