// Errors met by the running program: the user puts things right and tries
// again, the program restarts, or it ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "defchart/shell/journal_refusal.h"
#include "defchart/shell/startup.h"
#include "runtime/screen.h"
#include "screen_picture.h"
#include "tests/defchart/fixture.h"
#include "tests/support/unprivileged.h"

namespace defchart::testing {
namespace {

namespace fs = std::filesystem;

const std::string offer = " <F10> CONTINUE, <esc> QUIT TO DOS";
const std::string quit = ".  <esc> Quit to DOS";

// Other programs are looked for only in the test's bin directory.
class ScopedPath {
 public:
  explicit ScopedPath(const fs::path& dir) {
    const char* p = std::getenv("PATH");
    saved_ = p ? p : "";
    ::setenv("PATH", dir.c_str(), 1);
  }
  ~ScopedPath() { ::setenv("PATH", saved_.c_str(), 1); }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::string saved_;
};

class Recovery : public DefchartTest {
 protected:
  ScopedPath path{bin};

  std::string trimmed(int r) const {
    std::string s = row(r);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  bool screenBlank() const {
    for (int r = 1; r <= 25; ++r)
      if (rt.screen.text(r) != std::string(80, ' ')) return false;
    return true;
  }
  // One part directory entry: status, number and description, 40 bytes.
  static std::string directoryEntry(const std::string& number, const std::string& description) {
    std::string e =
        "Y" + number + std::string(15 - number.size(), ' ') + description + std::string(15 - description.size(), ' ');
    return e + std::string(40 - e.size(), ' ');
  }
};

TEST_F(Recovery, MissingConfigurationIsPutInPlaceAndF10TriesAgain) {
  installProgram("PKGMENU");
  const std::string spDat = readBytes(work / "SP.DAT");
  fs::remove(work / "SP.DAT");
  std::string ignored, stillMissing, menuPath;
  whenKeyTaken("x", [&] { ignored = trimmed(25); });
  whenKeyTaken(
      rt::keys::f10, [&] { stillMissing = trimmed(25); }, 2);
  whenKeyTaken(
      rt::keys::f10, [&] { writeText("SP.DAT", spDat); }, 2);
  whenKeyTaken(rt::keys::esc, [&] { menuPath = row(23, 2, 12 + static_cast<int>(data.string().size())); });
  // x is ignored; the first F10 finds the file still missing; before the
  // second the file is there.
  auto out = run("x{F10}{F10}{ESC}", [&] { startProgram(st); });
  EXPECT_EQ(ignored, "Configuration File Not Found" + quit);
  EXPECT_EQ(stillMissing, "Configuration File Not Found" + quit);
  EXPECT_EQ(menuPath, "Data Path: " + data.string() + "/");
  EXPECT_EQ(st.config.reportHeading, "ACME QUALITY REPORT");
  EXPECT_TRUE(out.handedOver);
  EXPECT_EQ(out.handedOverTo, "PKGMENU");
}

TEST_F(Recovery, MissingConfigurationAndEscEndsWithTheScreenCleared) {
  fs::remove(work / "SP.DAT");
  auto out = run("{ESC}", [&] { startProgram(st); });
  EXPECT_TRUE(out.ended);
  EXPECT_EQ(keysLeft(), 0u);
  EXPECT_TRUE(screenBlank());
}

TEST_F(Recovery, ShortConfigurationIsASystemErrorOfTheStartUp) {
  writeText("SP.DAT", "DATA\r\nC\r\n");
  std::string message;
  whenKeyTaken(rt::keys::f10, [&] { message = trimmed(25); });
  auto out = run("{F10}", [&] { startProgram(st); });
  EXPECT_EQ(message, "SYSTEM ERROR  62  OCCURED ON LINE  10 " + quit);
  EXPECT_TRUE(out.ended);
}

TEST_F(Recovery, EscRightAfterStartHandsOverWithoutAQuestion) {
  installProgram("PKGMENU");
  auto out = run("{ESC}", [&] { startProgram(st); });
  EXPECT_TRUE(out.handedOver);
  EXPECT_EQ(out.handedOverTo, "PKGMENU");
  EXPECT_EQ(fs::path(out.handedOverPath), bin / "PKGMENU");
  EXPECT_EQ(keysLeft(), 0u);
  EXPECT_EQ(row(15, 15, 31), std::string(31, ' '));
}

TEST_F(Recovery, AfterAPartScreenEscAsksUntilYes) {
  installProgram("PKGMENU");
  std::string warning, confirm, afterNo;
  whenKeyTaken("x", [&] {
    warning = row(15, 15, 31);
    confirm = row(16, 15, 21);
  });
  whenKeyTaken(
      rt::keys::esc, [&] { afterNo = row(15, 15, 31); }, 3);
  // F1 shows the part detail page; nothing is typed there.
  auto out = run("{F1}{ESC}{ESC}xN{ESC}Y", [&] { startProgram(st); });
  EXPECT_EQ(warning, "Any Data Not Saved Will Be Lost");
  EXPECT_EQ(confirm, "Confirm  Y(Yes)/N(No)");
  EXPECT_EQ(afterNo, std::string(31, ' ')) << "N goes back to the menu";
  EXPECT_TRUE(out.handedOver);
  EXPECT_EQ(keysLeft(), 0u);
}

TEST_F(Recovery, MissingMainSelectionProgramEndsOnAnyKey) {
  std::string message;
  rt::Cell first{};
  whenKeyTaken(rt::keys::f10, [&] {
    message = trimmed(25);
    first = cell(25, 1);
  });
  auto out = run("{ESC}{F10}", [&] { startProgram(st); });
  EXPECT_EQ(message, "Main Selection Program Not Available" + quit);
  EXPECT_EQ(first, (rt::Cell{'M', 15, 9}));
  EXPECT_TRUE(out.ended);
  EXPECT_EQ(out.endStatus, 1);
  EXPECT_TRUE(screenBlank());
}

// A new part "P2" typed on the part detail page and saved with F5.
constexpr const char* typeAndSavePart = "{F1}p2{ESC}{F5}";

TEST_F(Recovery, WriteProtectedDataIsWrittenOnceAfterF10) {
  installProgram("PKGMENU");
  const std::string first = directoryEntry("P1", "FIRST");
  writeText("DATA/PA-LIB", first);
  qc::testing::handOverTree(work);
  fs::permissions(data / "PA-LIB", fs::perms::owner_read);
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
  std::string message;
  whenKeyTaken("x", [&] { message = trimmed(25); });
  whenKeyTaken(rt::keys::f10, [&] {
    fs::permissions(data, fs::perms::owner_all);
    fs::permissions(data / "PA-LIB", fs::perms::owner_read | fs::perms::owner_write);
  });
  rt::RunOutcome out;
  {
    qc::testing::ScopedUnprivileged unprivileged;
    out = run(std::string(typeAndSavePart) + "x{F10}{ESC}", [&] { startProgram(st); });
  }
  EXPECT_EQ(message, "DISK WRITE PROTECT," + offer);
  // The save went on: the part is saved, so leaving asks nothing.
  EXPECT_TRUE(out.handedOver);
  EXPECT_EQ(keysLeft(), 0u);
  const std::string directory = dataFile("PA-LIB");
  ASSERT_EQ(directory.size(), 80u);
  EXPECT_EQ(directory.substr(0, 40), first);
  EXPECT_EQ(directory.substr(40, 40), directoryEntry("P2", ""));
  EXPECT_TRUE(dataFileExists("PAP-2"));
}

TEST_F(Recovery, WriteProtectedDataAndEscEndsWithNothingWritten) {
  const std::string first = directoryEntry("P1", "FIRST");
  writeText("DATA/PA-LIB", first);
  qc::testing::handOverTree(work);
  fs::permissions(data / "PA-LIB", fs::perms::owner_read);
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
  rt::RunOutcome out;
  {
    qc::testing::ScopedUnprivileged unprivileged;
    out = run(std::string(typeAndSavePart) + "{ESC}", [&] { startProgram(st); });
  }
  EXPECT_TRUE(out.ended);
  EXPECT_TRUE(screenBlank());
  EXPECT_EQ(dataFile("PA-LIB"), first);
  EXPECT_FALSE(dataFileExists("PAP-2"));
}

TEST_F(Recovery, FullDiskRestartsWithNothingInMemory) {
  installProgram("PKGMENU");
  // Only the real device: a write through the link must never create a file there.
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "/dev/full is not the full device here";
  fs::create_symlink("/dev/full", data / "PA-LIB");
  std::string message, menuTitle, message25AfterRestart;
  std::string partNumber = "unset";
  int unsaved = -1, partInMemory = -1;
  whenKeyTaken("x", [&] { message = trimmed(25); });
  // The third Esc is the first at the menu after the restart.
  whenKeyTaken(
      rt::keys::esc,
      [&] {
        menuTitle = row(2, 9, 53);
        message25AfterRestart = trimmed(25);
        partNumber = st.partDetail[1];
        unsaved = st.unsavedChanges;
        partInMemory = st.partInMemory;
      },
      3);
  // x and F10 are ignored; Esc restarts; Esc at the new menu leaves at once.
  auto out = run(std::string(typeAndSavePart) + "x{F10}{ESC}{ESC}", [&] { startProgram(st); });
  EXPECT_EQ(message, "Data Disk is Full.  Esc to Continue.");
  EXPECT_EQ(menuTitle, "ATTRIBUTE CHARTS/PARETO ANALYSIS          OPTION MENU");
  EXPECT_EQ(message25AfterRestart, "");
  EXPECT_EQ(partNumber, "");
  EXPECT_EQ(unsaved, 0);
  EXPECT_EQ(partInMemory, 0);
  EXPECT_TRUE(out.handedOver);
  EXPECT_EQ(keysLeft(), 0u);
}

// A journal in the data directory that is not one the program could have
// left (here a FIFO, which used to hang the start): row 25 names it; F10
// looks again, and once it is moved away the program starts.
TEST_F(Recovery, AJournalThatCannotBeFollowedIsNamedUntilItIsMovedAway) {
  installProgram("PKGMENU");
  ASSERT_EQ(::mkfifo((data / ".qc-undo").c_str(), 0644), 0);
  std::string ignored, again, menuTitle, cleared;
  whenKeyTaken("x", [&] { ignored = trimmed(25); });
  whenKeyTaken(rt::keys::f10, [&] { again = trimmed(25); });
  whenKeyTaken(
      rt::keys::f10, [&] { fs::rename(data / ".qc-undo", work / "moved-away"); }, 2);
  whenKeyTaken(rt::keys::esc, [&] {
    menuTitle = row(2, 9, 53);
    cleared = trimmed(25);
  });
  auto out = run("x{F10}{F10}{ESC}", [&] { startProgram(st); });
  const std::string journal = (data / ".qc-undo").string();
  const std::string tail = ": Not a File. Move It Away. <F10> Retry, <esc> Quit";
  EXPECT_EQ(ignored, "..." + journal.substr(journal.size() - (79 - tail.size() - 3)) + tail);
  EXPECT_EQ(again, ignored);
  EXPECT_EQ(journalRefusedText({"/DATA/.qc-undo", "Damaged"}),
            "/DATA/.qc-undo: Damaged. Move It Away. <F10> Retry, <esc> Quit");
  EXPECT_EQ(menuTitle, "ATTRIBUTE CHARTS/PARETO ANALYSIS          OPTION MENU");
  EXPECT_EQ(cleared, "");
  EXPECT_TRUE(out.handedOver);
  EXPECT_EQ(keysLeft(), 0u);
}

TEST_F(Recovery, EscAtAJournalThatCannotBeFollowedEndsWithAFailure) {
  fs::create_directory(data / ".qc-undo");
  writeText("DATA/PA-LIB", directoryEntry("P1", "FIRST"));
  auto out = run("{ESC}", [&] { startProgram(st); });
  EXPECT_TRUE(out.ended);
  EXPECT_EQ(out.endStatus, 1);
  EXPECT_TRUE(screenBlank());
  EXPECT_TRUE(fs::is_directory(data / ".qc-undo"));
  EXPECT_EQ(dataFile("PA-LIB"), directoryEntry("P1", "FIRST"));
}

}  // namespace
}  // namespace defchart::testing
