// A data disk that really runs full in the middle of a save: a small file
// system mounted over the data directory (where the tests may mount one).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "defchart/data/samples_screen.h"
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
    rt::installErrorHandler(rt, [this](rt::Runtime&, int number, int location) {
      return errorHandler(st, number, location);
    });
  }
  void TearDown() override {
    if (mounted) ::umount2(data.c_str(), MNT_DETACH);
    StudiesTest::TearDown();
  }

  // Fills the file system, then gives back one page.
  void leaveOnePageFree() {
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
    ASSERT_EQ(::ftruncate(fd, (size / pageSize - 1) * pageSize), 0);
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
  leaveOnePageFree();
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

}  // namespace
}  // namespace defchart::testing
