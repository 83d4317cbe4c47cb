// Whole files: read every byte, and replace a file so that a failure leaves
// the old one whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "runtime/files.h"
#include "runtime/runtime.h"
#include "support.h"

namespace {

using qc::testing::ErrorLog;
using qc::testing::readBytes;
using qc::testing::TempDir;
using qc::testing::writeBytes;
using rt::ErrorAction;
namespace fs = std::filesystem;

// Both lookups use a case other than the one on disk, so they also show that names are matched
// whatever their case.
TEST(WholeFiles, ReadGivesEveryByteAndMissingRaises53) {
  TempDir tmp;
  rt::Runtime rt;
  ErrorLog log;
  log.answer = [](int, std::size_t) { return ErrorAction::Resume; };
  qc::testing::recordErrors(rt, log);
  // The explicit length of 6 is needed because the literal would otherwise stop at the NUL.
  const std::string bytes("A\0\x1a\r\nZ", 6);  // NUL, end-of-file character and line ends kept
  writeBytes(tmp.path() / "EXPT.BLK", bytes);
  EXPECT_TRUE(rt::fileExists(tmp.path().string() + "/expt.blk"));
  EXPECT_EQ(rt::readWholeFile(rt, tmp.path().string() + "/Expt.Blk"), bytes);
  EXPECT_FALSE(rt::fileExists(tmp.path().string() + "/NONE"));
  EXPECT_FALSE(rt::fileExists(tmp.path().string()));  // a directory is not a file
  EXPECT_EQ(rt::readWholeFile(rt, tmp.path().string() + "/NONE"), "");
  EXPECT_EQ(log.numbers, std::vector<int>{53});
}

// The directory is read-only at first while the old file in it stays as it was. The first attempt
// fails with 70, the handler looks at the old file and makes the directory writable, and the retry
// completes the replacement.
TEST(WholeFiles, ReplaceLeavesTheOldFileWholeUntilItSucceeds) {
  TempDir tmp;
  const fs::path dir = tmp.path() / "WORK";
  fs::create_directory(dir);
  writeBytes(dir / "EXPT.BLK", "OLD CONTENTS");
  ::chmod(dir.c_str(), 0555);
  qc::testing::handOverTree(tmp.path());
  rt::Runtime rt;
  ErrorLog log;
  std::string seenWhileFailing;
  log.answer = [&](int, std::size_t) {
    seenWhileFailing = readBytes(dir / "EXPT.BLK");
    ::chmod(dir.c_str(), 0755);
    return ErrorAction::Retry;
  };
  qc::testing::recordErrors(rt, log);
  {
    // Permission bits do not hold back root, so the failure needs an unprivileged user.
    qc::testing::ScopedUnprivileged nobody;
    rt::replaceFile(rt, (dir / "expt.blk").string(), std::string("NEW\0BYTES", 9));
  }
  EXPECT_EQ(log.numbers, std::vector<int>{70});
  EXPECT_EQ(seenWhileFailing, "OLD CONTENTS");
  EXPECT_EQ(readBytes(dir / "EXPT.BLK"), std::string("NEW\0BYTES", 9));
  // No file with the added suffix may stay beside the replaced one.
  EXPECT_FALSE(fs::exists(dir / "EXPT.BLK.new"));
}

}  // namespace
