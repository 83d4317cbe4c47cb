// One copy per data path: the message while another process holds the data
// path, F10 and Esc on it, and a data path that cannot be locked.
#include "defchart/shell/data_path_lock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defchart/shell/startup.h"
#include "tests/defchart/fixture.h"
#include "tests/support/path_lock_holder.h"

namespace defchart::testing {
namespace {

using qc::testing::PathLockHolder;

TEST(DataPathInUseText, NamesThePathAndTheProcessWithinTheRow) {
  struct Case {
    std::string path;
    int pid;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"C:\\QC", 1234, "Data Path C:\\QC In Use by Process 1234. <F10> CONTINUE, <esc> QUIT TO DOS"},
      {"C:\\QC", 0, "Data Path C:\\QC In Use. <F10> CONTINUE, <esc> QUIT TO DOS"},
      // 79 columns exactly, and one more character cut from the left.
      {"/srv/qc/dat", 1234, "Data Path /srv/qc/dat In Use by Process 1234. <F10> CONTINUE, <esc> QUIT TO DOS"},
      {"/srv/qc/data", 1234, "Data Path .../qc/data In Use by Process 1234. <F10> CONTINUE, <esc> QUIT TO DOS"},
      {"/home/quality/records/2026/line-7/DATA/", 0,
       "Data Path ...ecords/2026/line-7/DATA/ In Use. <F10> CONTINUE, <esc> QUIT TO DOS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(dataPathInUseText(c.path, c.pid), c.text);
    EXPECT_LE(c.text.size(), 79u);
  }
}

class DataPathLock : public DefchartTest {
 protected:
  void SetUp() override {
    DefchartTest::SetUp();
    writeText("SP.DAT", "DATA\\\r\nC\r\nX\r\nHEAD\r\n");
  }
};

TEST_F(DataPathLock, WaitsWithTheMessageUntilF10FindsThePathFree) {
  PathLockHolder holder(data.string());
  ASSERT_TRUE(holder.locked());
  const std::string message =
      "Data Path DATA\\ In Use by Process " + std::to_string(holder.pid()) + ". <F10> CONTINUE, <esc> QUIT TO DOS";
  std::vector<std::string> seen;
  auto look = [&] { seen.push_back(row(25, 1, 79)); };
  whenKeyTaken("x", look);
  whenKeyTaken(rt::keys::f10, look, 1);
  whenKeyTaken(rt::keys::f10, [&] {
    look();
    holder.kill();
  }, 2);

  auto out = run("x{F10}{F10}", [&] { startUp(st); });
  EXPECT_FALSE(out.scriptEnded || out.ended) << "the start-up went on after the second F10";
  EXPECT_EQ(keysLeft(), 0u);
  // Shown on the first wait, kept after an other key and after an F10 that
  // found the path still held.
  const std::string shownRow = message + std::string(79 - message.size(), ' ');
  EXPECT_EQ(seen, std::vector<std::string>(3, shownRow));
  EXPECT_EQ(row(25, 1, 79), std::string(79, ' '));
  EXPECT_EQ(rt.pathLock.hostPath, "DATA");  // as the name resolves from the working directory
}

TEST_F(DataPathLock, EscEndsTheProgramWithTheScreenCleared) {
  PathLockHolder holder(data.string());
  ASSERT_TRUE(holder.locked());
  auto out = run("{ESC}", [&] { startProgram(st); });
  EXPECT_TRUE(out.ended);
  EXPECT_EQ(out.endStatus, 0);
  EXPECT_TRUE(rt.files.empty());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), std::string(80, ' ')) << "row " << r;
  EXPECT_EQ(rt.pathLock.fd, -1);
}

TEST_F(DataPathLock, APathThatCannotBeLockedIsLeftToTheFileOperations) {
  writeText("NOTADIR", "x");
  struct Case {
    std::string path;
    bool locked;
  };
  const std::vector<Case> cases = {
      {"DATA\\", true},
      {"DATA", true},
      {"NOWHERE\\", false},
      {"NOTADIR", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    writeText("SP.DAT", c.path + "\r\nC\r\nX\r\nHEAD\r\n");
    rt::unlockPath(rt);
    auto out = run("", [&] { startUp(st); });
    EXPECT_FALSE(out.scriptEnded || out.ended) << "no key is waited for";
    EXPECT_EQ(rt.pathLock.fd >= 0, c.locked);
    EXPECT_EQ(row(25), std::string(80, ' '));
  }
}

}  // namespace
}  // namespace defchart::testing
