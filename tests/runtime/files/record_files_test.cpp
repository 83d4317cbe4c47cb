#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "runtime/files.h"
#include "runtime/files_internal.h"
#include "runtime/runtime.h"
#include "support.h"

namespace {

using qc::testing::ErrorLog;
using qc::testing::readBytes;
using qc::testing::TempDir;
using qc::testing::writeBytes;
namespace fs = std::filesystem;

TEST(RecordFile, RoundTripIsByteExactOnDisk) {
  TempDir tmp;
  rt::Runtime rt;
  ErrorLog log;
  qc::testing::recordErrors(rt, log);
  const std::string name = tmp / "PAP-7";

  rt::openRecordFile(rt, 2, name, 10);
  ASSERT_TRUE(fs::exists(name));  // created when missing
  EXPECT_EQ(rt::fileLength(rt, 2), 0);
  rt::writeRecord(rt, 2, 1, "ABC");                       // padded with blanks
  rt::writeRecord(rt, 2, 2, "0123456789XYZ");             // cut to the record length
  rt::writeRecord(rt, 2, 4, std::string("\0\x01 x", 4));  // past the end: the gap is blanks
  rt::writeRecord(rt, 2, 1, "abcdefghij");                // overwrites in place
  EXPECT_EQ(rt::fileLength(rt, 2), 40);
  EXPECT_EQ(rt::readRecord(rt, 2, 2), "0123456789");
  EXPECT_EQ(rt::readRecord(rt, 2, 3), std::string(10, ' '));
  EXPECT_EQ(rt::readRecord(rt, 2, 9), std::string(10, ' '));  // past the end
  rt::closeFile(rt, 2);

  EXPECT_EQ(readBytes(name),
            "abcdefghij0123456789" + std::string(10, ' ') + std::string("\0\x01 x", 4) + std::string(6, ' '));
  EXPECT_TRUE(log.numbers.empty());

  // Opened again, the file keeps its records; a short last record reads with
  // blanks for the missing bytes.
  writeBytes(name, "0123456789ab");
  rt::openRecordFile(rt, 2, name, 10);
  EXPECT_EQ(rt::readRecord(rt, 2, 1), "0123456789");
  EXPECT_EQ(rt::readRecord(rt, 2, 2), "ab        ");
  rt::closeAllFiles(rt);
  EXPECT_TRUE(rt.files.empty());
}

TEST(RecordFile, ARunOfRecordsIsWrittenAtOnce) {
  TempDir tmp;
  rt::Runtime rt;
  ErrorLog log;
  qc::testing::recordErrors(rt, log);
  const std::string name = tmp / "PAC-1.1";
  rt::openRecordFile(rt, 2, name, 4);
  rt::writeRecord(rt, 2, 1, "AAAA");
  rt::writeRecords(rt, 2, 3, "BBBBCCCCDD");                 // past the end: the gap is blanks, the last record padded
  rt::writeRecords(rt, 2, 1, "aaaa");                       // one record, in place
  rt::writeRecords(rt, 2, 16777214, std::string(12, 'x'));  // would end past the last record number
  rt::writeRecords(rt, 2, 0, "zzzz");
  EXPECT_EQ(log.numbers, (std::vector<int>{63, 63}));
  rt::closeFile(rt, 2);
  EXPECT_EQ(readBytes(name), "aaaa    BBBBCCCCDD  ");
}

TEST(RecordFile, OpeningAnOpenHandleClosesItFirst) {
  TempDir tmp;
  rt::Runtime rt;
  rt::openRecordFile(rt, 3, tmp / "PAP-1.1", 30);
  rt::writeRecord(rt, 3, 1, "STUDY");
  rt::openRecordFile(rt, 3, tmp / "PAC-1.1", 120);
  rt::writeRecord(rt, 3, 1, "AMOUNTS");
  rt::closeAllFiles(rt);
  EXPECT_EQ(readBytes(tmp / "PAP-1.1"), "STUDY" + std::string(25, ' '));
  EXPECT_EQ(readBytes(tmp / "PAC-1.1"), "AMOUNTS" + std::string(113, ' '));
}

TEST(RecordFile, DosNameOpensTheExistingFileWhateverItsCase) {
  TempDir tmp;
  fs::create_directory(tmp.path() / "qc");
  writeBytes(tmp.path() / "qc" / "pa-lib", std::string(40, 'Y'));
  rt::Runtime rt;
  rt::openRecordFile(rt, 1, "C:" + tmp.path().string() + "\\QC\\PA-LIB", 40);
  EXPECT_EQ(rt::readRecord(rt, 1, 1), std::string(40, 'Y'));
  rt::closeAllFiles(rt);
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path() / "qc"), fs::directory_iterator()), 1);
}

TEST(RecordFile, DescriptorsAreClosedOnExec) {
  TempDir tmp;
  rt::Runtime rt;
  rt::openRecordFile(rt, 1, tmp / "A", 10);
  writeBytes(tmp.path() / "B", "x");
  rt::openInput(rt, 2, tmp / "B");
  rt::openOutput(rt, 3, tmp / "C");
  for (int h : {1, 2, 3}) {
    ASSERT_TRUE(rt.files.count(h)) << h;
    EXPECT_TRUE(::fcntl(rt.files[h]->fd, F_GETFD) & FD_CLOEXEC) << h;
  }
}

// Misuse of handles and record numbers is reported with the number of the
// handler; reads given up return blanks.
TEST(RecordFile, BadHandlesModesAndRecordNumbers) {
  TempDir tmp;
  rt::Runtime rt;
  ErrorLog log;
  qc::testing::recordErrors(rt, log);
  writeBytes(tmp.path() / "IN", "a\n");
  rt::openInput(rt, 4, tmp / "IN");
  rt::openRecordFile(rt, 1, tmp / "R", 5);

  EXPECT_EQ(rt::readRecord(rt, 9, 1), "");       // 52
  rt::writeRecord(rt, 9, 1, "x");                // 52
  EXPECT_EQ(rt::fileLength(rt, 9), 0);           // 52
  EXPECT_EQ(rt::readRecord(rt, 4, 1), "");       // 54: open for input
  EXPECT_EQ(rt::inputValue(rt, 1), "");          // 54: a record file
  EXPECT_EQ(rt::readRecord(rt, 1, 0), "     ");  // 63
  rt::writeRecord(rt, 1, -1, "x");               // 63
  rt::openRecordFile(rt, 0, tmp / "R", 5);       // 52
  rt::openRecordFile(rt, 2, tmp / "R", 0);       // 5
  rt::closeFile(rt, 7);                          // not open: nothing to do
  EXPECT_EQ(log.numbers, (std::vector<int>{52, 52, 52, 54, 54, 63, 63, 52, 5}));
  EXPECT_EQ(rt::fileLength(rt, 1), 0);  // nothing was written
}

TEST(RecordFile, AReadOnlyFileCanBeReadButNotWritten) {
  TempDir tmp;
  const std::string name = tmp / "F-TABLE";
  writeBytes(name, "161.4 199.5 ");
  ::chmod(name.c_str(), 0444);
  qc::testing::handOverTree(tmp.path());
  rt::Runtime rt;
  ErrorLog log;
  qc::testing::recordErrors(rt, log);
  {
    qc::testing::ScopedUnprivileged nobody;
    rt::openRecordFile(rt, 1, name, 6);
    EXPECT_EQ(rt::readRecord(rt, 1, 2), "199.5 ");
    rt::writeRecord(rt, 1, 1, "XXXXXX");
    rt::closeAllFiles(rt);
  }
  EXPECT_EQ(log.numbers, std::vector<int>{70});
  EXPECT_EQ(readBytes(name), "161.4 199.5 ");
}

}  // namespace
