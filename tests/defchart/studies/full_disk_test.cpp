// A data disk that really runs full in the middle of a save: a small file
// system mounted over the data directory (where the tests may mount one).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "defchart/data/part_directory.h"
#include "defchart/data/samples_screen.h"
#include "defchart/data/study_screen.h"
#include "defchart/shell/error_handler.h"
#include "studies_fixture.h"
#include "support/dir_snapshot.h"

namespace defchart::testing {
namespace {

constexpr long pageSize = 4096;

class FullDisk : public StudiesTest {
 protected:
  bool mounted = false;

  void SetUp() override {
    StudiesTest::SetUp();
    if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)
      GTEST_SKIP() << "no small file system can be mounted here";
    mounted = true;
    rt::installErrorHandler(
        rt, [this](rt::Runtime&, int number, int location) { return errorHandler(st, number, location); });
  }
  void TearDown() override {
    if (mounted) ::umount2(data.c_str(), MNT_DETACH);
    StudiesTest::TearDown();
  }

  // Whether a new file of one byte still fits.
  bool takesAByte() {
    const auto probe = data / "PROBE";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool fits = ::write(fd, "x", 1) == 1;
    ::close(fd);
    ::unlink(probe.c_str());
    return fits;
  }

  // Fills the file system, then gives back `pages` pages.
  void leaveFree(long pages) {
    const auto filler = data / "FILLER";
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(pageSize, 'f');
    off_t size = 0;
    for (;;) {
      ssize_t w = ::write(fd, block.data(), block.size());
      if (w <= 0) break;
      size += w;
    }
    ASSERT_EQ(::ftruncate(fd, (size / pageSize - pages) * pageSize), 0);
    ::close(fd);
  }
};

TEST_F(FullDisk, ASamplesSaveThatRunsOutOfSpaceLeavesTheStudyAsItWas) {
  // 133 samples: the study file ends 46 bytes short of a page, so the first
  // new sample fits and the second needs a page the disk no longer has.
  partOnDisk(20, 5, studyEntries(2));
  studyFile(1, "EMPTY");
  studyFile(2, "FULL", generatedSamples(1, 133));
  writeData("PAC-1.2", blanks(133 * 120));
  current(2, "FULL");
  leaveFree(1);
  const auto before = qc::testing::snapshot(data);

  std::string message;
  whenKeyTaken(rt::keys::esc, [&] { message = row(25, 1, 36); });
  bool restarted = false;
  try {
    run("{ENTER}50{ENTER}3{DOWN}{CTRL+LEFT}60{ENTER}4{F5}{ESC}", [&] { openSamplesScreen(st); });
  } catch (const rt::RestartProgram&) {
    restarted = true;
  }
  EXPECT_TRUE(restarted);
  EXPECT_EQ(message, "Data Disk is Full.  Esc to Continue.");
  auto now = qc::testing::snapshot(data);
  EXPECT_EQ(now, before) << qc::testing::difference(before, now);

  // With room again the same page is stored once.
  std::filesystem::remove(data / "FILLER");
  current(2, "FULL");
  EXPECT_TRUE(run("{ENTER}50{ENTER}3{DOWN}{CTRL+LEFT}60{ENTER}4{F5}", [&] { openSamplesScreen(st); }).scriptEnded);
  EXPECT_EQ(dataFile("PAP-1.2"), commentRecord("FULL") + commentRecord("") + generatedSamples(1, 133) +
                                     sampleRecord("N", today, "50", "3") + sampleRecord("N", today, "60", "4"));
  EXPECT_EQ(dataFile("PAC-1.2"), blanks(135 * 120));
}

TEST_F(FullDisk, DeletesFreeSpaceOnADiskWithNoRoomForTheirJournal) {
  partOnDisk(20, 5, studyEntries(2));
  studyFile(1, "EMPTY");
  studyFile(2, "FULL", generatedSamples(1, 133));
  writeData("PAC-1.2", blanks(133 * 120));
  PartFileContent second;
  second.reserved = 0;
  second.studies = {studyEntryRecord("Y", "01-01-2026")};
  writeData("PAP-2", partFileBytes(second));
  writeData("PAP-2.1", commentRecord("OTHER") + commentRecord(""));
  writeData("PA-LIB", directoryRecord("Y", "WIDGET", "GREEN WIDGET") + directoryRecord("Y", "BOLT", "STEEL BOLT"));
  current(2, "FULL");
  leaveFree(0);
  ASSERT_FALSE(takesAByte()) << "the disk is not full";

  // Study 2 of part 1: its entry is marked, its files go.
  std::string message = "none";
  whenKeyTaken(rt::keys::esc, [&] { message = row(25, 1, 36); });
  run("Y", [&] { deleteStudy(st); });
  EXPECT_EQ(message, "none") << "no error on the way";
  EXPECT_FALSE(dataFileExists("PAP-1.2"));
  EXPECT_FALSE(dataFileExists("PAC-1.2"));
  part.studies = {studyEntries(2)[0], studyEntryRecord("D", "")};
  EXPECT_EQ(dataFile("PAP-1"), partFile());
  EXPECT_EQ(st.currentStudy, 0);

  // Part 2 and its study.
  run("", [&] { deletePart(st, 2); });
  EXPECT_EQ(message, "none");
  EXPECT_EQ(dataFile("PA-LIB"), directoryRecord("Y", "WIDGET", "GREEN WIDGET") + "D" + blanks(39));
  EXPECT_FALSE(dataFileExists("PAP-2"));
  EXPECT_FALSE(dataFileExists("PAP-2.1"));
  for (const auto& e : std::filesystem::directory_iterator(data))
    EXPECT_NE(e.path().filename().string().rfind(".qc-undo", 0), 0u) << e.path();

  // With the space they freed, a save has its journal again.
  partOnDisk(20, 5, part.studies);
  current(1, "EMPTY");
  EXPECT_TRUE(run("{ENTER}50{ENTER}3{F5}", [&] { openSamplesScreen(st); }).scriptEnded) << row(25);
  EXPECT_EQ(dataFile("PAP-1.1"), commentRecord("EMPTY") + commentRecord("") + sampleRecord("N", today, "50", "3"));
}

}  // namespace
}  // namespace defchart::testing
