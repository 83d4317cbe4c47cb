// One copy per data path: the message while another process holds the data
// path, F10 and Esc on it, a data path that cannot be locked, and a path
// that is only there by the first save, which then takes the lock.
#include "defchart/shell/data_path_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "defchart/data/category_amounts.h"
#include "defchart/data/part_directory.h"
#include "defchart/data/samples_screen.h"
#include "defchart/data/study_directory.h"
#include "defchart/data/study_screen.h"
#include "defchart/shell/error_handler.h"
#include "defchart/shell/startup.h"
#include "tests/defchart/fixture.h"
#include "tests/defchart/studies/studies_fixture.h"
#include "tests/support/dir_snapshot.h"
#include "tests/support/path_lock_holder.h"

namespace defchart::testing {
namespace {

using qc::testing::lockInOtherProcess;
using qc::testing::PathLockHolder;
using Outcome = rt::PathLockResult::Outcome;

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
  whenKeyTaken(
      rt::keys::f10,
      [&] {
        look();
        holder.kill();
      },
      2);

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
  EXPECT_EQ(out.endStatus, 1);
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

// A copy started while its data path is not there yet: the directory is
// made while it runs, and its saves meet another copy.
class LateDataPath : public DataPathLock {
 protected:
  std::filesystem::path late;

  void SetUp() override {
    DataPathLock::SetUp();
    late = work / "NEWDATA";
    writeText("SP.DAT", "NEWDATA\\\r\nC\r\nX\r\nHEAD\r\n");
    auto out = run("", [&] { startUp(st); });
    ASSERT_FALSE(out.scriptEnded || out.ended);
    ASSERT_FALSE(st.dataPathLocked);
    ASSERT_EQ(rt.pathLock.fd, -1);
  }
  // A part that savePart accepts (no categories).
  void typePart() {
    st.partDetail[1] = "AX-1";
    st.partDetail[2] = "BRACKET";
    st.unsavedChanges = 1;
  }
  std::string inUse(int pid) const {
    const std::string text = dataPathInUseText("NEWDATA\\", pid);
    return text + std::string(79 - text.size(), ' ');
  }
  void expectPartSaved() {
    EXPECT_TRUE(std::filesystem::exists(late / "PA-LIB"));
    EXPECT_TRUE(std::filesystem::exists(late / "PAP-1"));
    EXPECT_TRUE(std::filesystem::exists(late / "PAP-1.1"));
    EXPECT_FALSE(std::filesystem::exists(late / ".qc-undo"));
  }
  // What another copy is told when it tries the path now.
  void expectHeldHere() {
    EXPECT_TRUE(st.dataPathLocked);
    const rt::PathLockResult other = lockInOtherProcess(late.string());
    EXPECT_EQ(other.outcome, Outcome::Held);
    EXPECT_EQ(other.holderPid, ::getpid());
  }
};

TEST_F(LateDataPath, TheFirstSaveTakesTheLock) {
  std::filesystem::create_directory(late);
  ASSERT_EQ(lockInOtherProcess(late.string()).outcome, Outcome::Locked) << "free until the save";
  typePart();
  auto out = run("", [&] { savePart(st); });
  EXPECT_FALSE(out.scriptEnded || out.ended) << "no key is waited for";
  expectPartSaved();
  expectHeldHere();
}

TEST_F(LateDataPath, ASaveWaitsWithoutWritingWhileAnotherCopyHoldsThePath) {
  std::filesystem::create_directory(late);
  PathLockHolder holder(late.string());
  ASSERT_TRUE(holder.locked());
  const int holderPid = holder.pid();
  // Row 25 as the screen shows it: it is the screen's again after the wait.
  rt::color(rt, 14, 4);
  rt::printAt(rt, 25, 3, "KEYS");
  rt::color(rt, 15, 9);
  std::vector<rt::Cell> before(rt.screen.cells.end() - 80, rt.screen.cells.end());

  std::vector<std::string> seen;
  auto look = [&] {
    seen.push_back(row(25, 1, 79));
    EXPECT_TRUE(std::filesystem::is_empty(late)) << "written while another copy holds the path";
  };
  whenKeyTaken("x", look);
  whenKeyTaken(rt::keys::f10, look, 1);
  whenKeyTaken(
      rt::keys::f10,
      [&] {
        look();
        holder.kill();
      },
      2);
  typePart();
  auto out = run("x{F10}{F10}", [&] { savePart(st); });
  EXPECT_FALSE(out.scriptEnded || out.ended) << "the save went on after the second F10";
  EXPECT_EQ(keysLeft(), 0u);
  EXPECT_EQ(seen, std::vector<std::string>(3, inUse(holderPid)));
  expectPartSaved();
  EXPECT_EQ(std::vector<rt::Cell>(rt.screen.cells.end() - 80, rt.screen.cells.end()), before);
  expectHeldHere();
}

TEST_F(LateDataPath, EscAtASaveEndsTheProgramWithNothingWritten) {
  std::filesystem::create_directory(late);
  PathLockHolder holder(late.string());
  ASSERT_TRUE(holder.locked());
  typePart();
  auto out = run("{ESC}", [&] { savePart(st); });
  EXPECT_TRUE(out.ended);
  EXPECT_TRUE(std::filesystem::is_empty(late));
  EXPECT_TRUE(rt.files.empty());
  EXPECT_EQ(row(25), std::string(80, ' '));
}

// The path is still missing at the save: the file operations report it, and
// the directory made before F10 is locked before the save writes to it.
TEST_F(LateDataPath, APathMadeDuringTheErrorMessageIsLockedBeforeTheRetry) {
  std::optional<PathLockHolder> holder;
  int holderPid = 0;
  std::vector<std::string> seen;
  whenKeyTaken(
      rt::keys::f10,
      [&] {
        seen.push_back(row(25, 1, 79));
        std::filesystem::create_directory(late);
        holder.emplace(late.string());
        holderPid = holder->pid();
      },
      1);
  whenKeyTaken(
      rt::keys::f10,
      [&] {
        seen.push_back(row(25, 1, 79));
        EXPECT_TRUE(std::filesystem::is_empty(late));
        holder->kill();
      },
      2);
  typePart();
  auto out = run("{F10}{F10}", [&] { savePart(st); });
  EXPECT_FALSE(out.scriptEnded || out.ended);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].rfind("PATH NOT FOUND", 0), 0u) << seen[0];
  EXPECT_EQ(seen[1], inUse(holderPid));
  expectPartSaved();
  expectHeldHere();
}

// Every command that writes the record files goes through the lock: with the
// path held elsewhere each one waits on row 25, and Esc there leaves the
// data as it was.
class EverySave : public StudiesTest {};

TEST_F(EverySave, WaitsWhileAnotherCopyHoldsThePath) {
  struct Command {
    const char* name;
    std::function<void(Defchart&)> prepare;
    std::string keys;  // up to the save; the wait then takes Esc
    std::function<void(Defchart&)> body;
  };
  const std::vector<Command> commands = {
      {"part", [](Defchart& s) { s.partDetail[2] = "BLUE WIDGET"; }, "", [](Defchart& s) { savePart(s); }},
      {"study", [](Defchart& s) { clearStudy(s); }, "", [](Defchart& s) { saveStudy(s); }},
      {"sample page", [](Defchart&) {}, "{ENTER}50{ENTER}3{F5}", [](Defchart& s) { openSamplesScreen(s); }},
      {"category amounts", [](Defchart&) {}, "2{ENTER}1{ENTER}1{ENTER}0{ENTER}1{F5}",
       [](Defchart& s) { openCategoryAmountsScreen(s, 5); }},
      {"study delete", [](Defchart&) {}, "Y", [](Defchart& s) { deleteStudy(s); }},
      {"part delete", [](Defchart&) {}, "", [](Defchart& s) { deletePart(s, 1); }},
  };
  rt::installErrorHandler(
      rt, [this](rt::Runtime&, int number, int location) { return errorHandler(st, number, location); });
  PathLockHolder holder(data.string());
  ASSERT_TRUE(holder.locked());
  const std::string message = dataPathInUseText(data.string(), holder.pid());
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    st.resetVariables();
    useDataPath();
    partOnDisk(20, 5, studyEntries(2));
    studyFile(1, "EMPTY");
    studyFile(2, "FULL", generatedSamples(1, 23));
    writeData("PAC-1.2", std::string(23 * 120, ' '));
    current(2, "FULL");
    c.prepare(st);
    const qc::testing::DirSnapshot before = qc::testing::snapshot(data);
    std::string shown;
    whenKeyTaken(rt::keys::esc, [&] { shown = row(25, 1, static_cast<int>(message.size())); });
    auto out = run(c.keys + "{ESC}", [&] { c.body(st); });
    EXPECT_TRUE(out.ended);
    EXPECT_EQ(shown, message);
    EXPECT_EQ(qc::testing::snapshot(data), before);
    EXPECT_FALSE(st.dataPathLocked);
  }
}

}  // namespace
}  // namespace defchart::testing
