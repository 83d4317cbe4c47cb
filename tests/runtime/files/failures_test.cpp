// Real failures of the host reach the handler with the right number, and the
// failed step is carried out again after the handler's answer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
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

TEST(ErrorNumbers, OneTableForHostFailures) {
  struct Case {
    int errnoValue;
    bool missingIsPath;
    int number;
  };
  const Case cases[] = {
      {ENOENT, false, 53},       {ENOENT, true, 76},  {ENOTDIR, false, 76}, {EISDIR, false, 75},    {EACCES, false, 70},
      {EPERM, false, 70},        {EROFS, false, 70},  {ETXTBSY, false, 70}, {ENOSPC, false, 61},    {EDQUOT, false, 61},
      {ENAMETOOLONG, false, 64}, {EINVAL, false, 64}, {EILSEQ, false, 64},  {EMFILE, false, 67},    {ENFILE, false, 67},
      {EIO, false, 57},          {ENXIO, false, 71},  {ENODEV, false, 71},  {ENOMEDIUM, false, 71}, {EFBIG, false, 57},
      {ELOOP, false, 57},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rt::errorNumberForErrno(c.errnoValue, c.missingIsPath), c.number) << c.errnoValue;
}

TEST(FileFailures, MissingPathIsRetriedOnceTheDirectoryExists) {
  TempDir tmp;
  rt::Runtime rt;
  ErrorLog log;
  log.answer = [&](int, std::size_t) {
    fs::create_directory(tmp.path() / "qc");  // the user puts it right, in another case
    return ErrorAction::Retry;
  };
  qc::testing::recordErrors(rt, log);
  rt.location = 31;
  rt::openRecordFile(rt, 1, tmp.path().string() + "\\QC\\PA-LIB", 40);
  rt::writeRecord(rt, 1, 1, "Y1234");
  rt::closeFile(rt, 1);
  EXPECT_EQ(log.numbers, std::vector<int>{76});
  EXPECT_EQ(log.locations, std::vector<int>{31});
  EXPECT_EQ(readBytes(tmp.path() / "qc" / "PA-LIB"), "Y1234" + std::string(35, ' '));
}

TEST(FileFailures, ReadOnlyDirectoryIsRetriedOnceWritable) {
  TempDir tmp;
  fs::create_directory(tmp.path() / "DATA");
  const fs::path dir = tmp.path() / "DATA";
  ::chmod(dir.c_str(), 0555);
  qc::testing::handOverTree(tmp.path());
  rt::Runtime rt;
  ErrorLog log;
  log.answer = [&](int, std::size_t before) {
    if (before == 1) ::chmod(dir.c_str(), 0755);  // write protection removed after the second report
    return ErrorAction::Retry;
  };
  qc::testing::recordErrors(rt, log);
  {
    qc::testing::ScopedUnprivileged nobody;
    rt::openRecordFile(rt, 2, (dir / "PAP-1").string(), 30);
    rt::writeRecord(rt, 2, 1, "HEADER");
    rt::closeFile(rt, 2);
  }
  EXPECT_EQ(log.numbers, (std::vector<int>{70, 70}));
  EXPECT_EQ(readBytes(dir / "PAP-1"), "HEADER" + std::string(24, ' '));
}

TEST(FileFailures, WriteToAProtectedFileLandsOnceAfterTheProtectionIsGone) {
  TempDir tmp;
  const fs::path name = tmp.path() / "PAP-2";
  writeBytes(name, std::string(30, 'A'));
  ::chmod(name.c_str(), 0444);
  qc::testing::handOverTree(tmp.path());
  rt::Runtime rt;
  ErrorLog log;
  log.answer = [&](int, std::size_t) {
    ::chmod(name.c_str(), 0644);
    return ErrorAction::Retry;
  };
  qc::testing::recordErrors(rt, log);
  {
    qc::testing::ScopedUnprivileged nobody;
    rt::openRecordFile(rt, 2, name.string(), 30);
    rt::writeRecord(rt, 2, 2, "SECOND");
    rt::closeFile(rt, 2);
  }
  EXPECT_EQ(log.numbers, std::vector<int>{70});
  EXPECT_EQ(readBytes(name), std::string(30, 'A') + "SECOND" + std::string(24, ' '));
}

TEST(FileFailures, FullDeviceRaises61) {
  if (!qc::testing::fullDeviceAvailable()) GTEST_SKIP() << "/dev/full is not the full device here";
  rt::Runtime rt;
  ErrorLog log;
  qc::testing::recordErrors(rt, log);
  rt::openRecordFile(rt, 1, "/dev/full", 10);
  rt::writeRecord(rt, 1, 1, "X");
  rt::writeRecord(rt, 1, 3, "Y");
  rt::closeFile(rt, 1);
  EXPECT_EQ(log.numbers, (std::vector<int>{61, 61}));
}

// A write that stops part-way leaves no partial record: the file is cut back,
// and the retry writes the record (and any blank gap before it) once.
class FileSizeLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
  }
  void TearDown() override {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  static void limit(rlim_t bytes) {
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &r);
  }
  rlimit saved_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

TEST_F(FileSizeLimit, PartialWriteIsUndoneAndRetriedWhole) {
  TempDir tmp;
  const std::string name = tmp / "PAP-4.1";
  writeBytes(name, std::string(20, 'A'));
  rt::Runtime rt;
  ErrorLog log;
  std::vector<long> lengthsSeen;
  log.answer = [&](int, std::size_t) {
    lengthsSeen.push_back(static_cast<long>(fs::file_size(name)));
    limit(RLIM_INFINITY);
    return ErrorAction::Retry;
  };
  qc::testing::recordErrors(rt, log);
  rt::openRecordFile(rt, 1, name, 10);
  limit(25);
  rt::writeRecord(rt, 1, 3, "CCCCCCCCCC");  // half of it would fit
  limit(35);
  rt::writeRecord(rt, 1, 5, "EEEEEEEEEE");  // the blank gap would fit, the record not
  rt::closeFile(rt, 1);
  EXPECT_EQ(log.numbers, (std::vector<int>{57, 57}));
  EXPECT_EQ(lengthsSeen, (std::vector<long>{20, 30}));
  EXPECT_EQ(readBytes(name), std::string(20, 'A') + std::string(10, 'C') + std::string(10, ' ') + std::string(10, 'E'));
}

TEST_F(FileSizeLimit, GivenUpWriteLeavesTheFileAsItWas) {
  TempDir tmp;
  const std::string name = tmp / "PAP-4.2";
  writeBytes(name, std::string(20, 'A'));
  rt::Runtime rt;
  ErrorLog log;  // answers Resume
  qc::testing::recordErrors(rt, log);
  rt::openRecordFile(rt, 1, name, 10);
  limit(25);
  rt::writeRecord(rt, 1, 3, "CCCCCCCCCC");
  limit(RLIM_INFINITY);
  rt::closeFile(rt, 1);
  EXPECT_EQ(log.numbers, std::vector<int>{57});
  EXPECT_EQ(readBytes(name), std::string(20, 'A'));
}

}  // namespace
