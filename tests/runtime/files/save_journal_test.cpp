#include "runtime/save_journal.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>

#include "runtime/files.h"
#include "runtime/runtime.h"
#include "support.h"
#include "support/dir_snapshot.h"

namespace {

using qc::testing::DirSnapshot;
using qc::testing::ErrorLog;
using qc::testing::snapshot;
using qc::testing::TempDir;
using qc::testing::writeBytes;
namespace fs = std::filesystem;

// A directory with a small record file, one large enough to be noted by
// regions, and a file the command removes.
void makeFiles(const TempDir& tmp) {
  writeBytes(tmp / "SMALL", "AAAAAAAAAABBBBBBBBBBCCCCCCCCCC");
  std::string large;
  for (int r = 0; r < 1000; ++r) large += std::string(100, static_cast<char>('a' + r % 26));
  writeBytes(tmp / "LARGE", large);
  writeBytes(tmp / "GONE", "stays until the commit");
}

// A command that overwrites, extends, creates and removes files.
void changeFiles(rt::Runtime& rt, const TempDir& tmp) {
  rt::openRecordFile(rt, 1, tmp / "SMALL", 10);
  rt::writeRecord(rt, 1, 2, "changed");
  rt::writeRecord(rt, 1, 5, "appended");  // a gap of one blank record before it
  rt::writeRecord(rt, 1, 2, "again");
  rt::openRecordFile(rt, 2, tmp / "LARGE", 100);
  rt::writeRecord(rt, 2, 500, "middle");
  rt::writeRecord(rt, 2, 501, "next to it");     // in the block already noted
  rt::writeRecord(rt, 2, 656, "across blocks");  // bytes 65500 to 65599
  rt::writeRecord(rt, 2, 1001, "end");
  rt::openRecordFile(rt, 3, tmp / "NEW", 10);
  rt::writeRecord(rt, 3, 1, "new");
  rt::closeFile(rt, 1);
  rt::closeFile(rt, 2);
  rt::closeFile(rt, 3);
  rt::deleteFile(rt, tmp / "GONE");
}

void savedCommand(rt::Runtime& rt, const TempDir& tmp, bool commit = true) {
  rt::SaveScope save(rt, tmp / ".qc-undo");
  changeFiles(rt, tmp);
  if (commit) save.commit();
}

struct Journal : ::testing::Test {
  TempDir tmp;
  DirSnapshot before, after;
  long steps = 0;  // steps of the whole saved command

  void SetUp() override {
    makeFiles(tmp);
    before = snapshot(tmp.path());
    {
      // The same changes without a journal give the finished state.
      rt::Runtime rt;
      changeFiles(rt, tmp);
    }
    after = snapshot(tmp.path());
    ASSERT_NE(before, after);
    restore();
    rt::Runtime rt;
    savedCommand(rt, tmp);
    steps = rt.faults.steps;
    EXPECT_EQ(snapshot(tmp.path()), after) << qc::testing::difference(after, snapshot(tmp.path()));
    restore();
  }
  void restore() {
    for (const auto& e : fs::directory_iterator(tmp.path())) fs::remove(e.path());
    for (const auto& [name, bytes] : before) writeBytes(tmp / name, bytes);
  }
};

TEST_F(Journal, ScopeLeftWithoutCommitPutsEveryFileBack) {
  {
    rt::Runtime rt;
    savedCommand(rt, tmp, false);
  }
  EXPECT_EQ(snapshot(tmp.path()), before) << qc::testing::difference(before, snapshot(tmp.path()));
}

TEST_F(Journal, FailureAtEveryStepIsUndoneOnRestartAndFinishedOnRetry) {
  ASSERT_GT(steps, 8);
  for (long n = 1; n <= steps; ++n) {
    for (bool retry : {false, true}) {
      restore();
      rt::Runtime rt;
      ErrorLog log;
      log.answer = [retry](int, std::size_t) -> rt::ErrorAction {
        if (!retry) throw rt::RestartProgram{};
        return rt::ErrorAction::Retry;
      };
      qc::testing::recordErrors(rt, log);
      rt.faults.before = [n](long step) { return step == n ? ENOSPC : 0; };
      try {
        savedCommand(rt, tmp);
      } catch (const rt::RestartProgram&) {
      }
      ASSERT_EQ(log.numbers, std::vector<int>{rt::err::diskFull}) << "step " << n;
      const DirSnapshot& expected = retry ? after : before;
      auto now = snapshot(tmp.path());
      EXPECT_EQ(now, expected) << "step " << n << (retry ? " retried:" : " given up:")
                               << qc::testing::difference(expected, now);
    }
  }
}

TEST_F(Journal, ProgramStoppedAfterEveryStepIsRolledBackAtTheNextStart) {
  for (long n = 1; n <= steps; ++n) {
    restore();
    int status = qc::testing::runInChild([&] {
      rt::Runtime rt;
      rt.faults.after = [n](long step) {
        if (step == n) qc::testing::stopHere();
      };
      savedCommand(rt, tmp);
    });
    ASSERT_EQ(status, qc::testing::stoppedStatus) << "step " << n;
    rt::Runtime rt;
    bool rolledBack = rt::recoverSave(rt, tmp / ".qc-undo") == rt::Recovery::RolledBack;
    // The last step removes the journal: from then on the save is done.
    const DirSnapshot& expected = n < steps ? before : after;
    auto now = snapshot(tmp.path());
    EXPECT_EQ(now, expected) << "stopped after step " << n << ":" << qc::testing::difference(expected, now);
    EXPECT_EQ(rolledBack, n < steps) << "step " << n;
  }
}

TEST_F(Journal, NestedScopesCommitOnceAtTheOutermost) {
  rt::Runtime rt;
  {
    rt::SaveScope outer(rt, tmp / ".qc-undo");
    {
      rt::SaveScope inner(rt, tmp / ".qc-undo");
      changeFiles(rt, tmp);
      inner.commit();
    }
    EXPECT_TRUE(fs::exists(tmp / ".qc-undo"));  // still the outer save's
  }
  EXPECT_EQ(snapshot(tmp.path()), before);
}

TEST_F(Journal, ACutLastNoteIsIgnored) {
  // Stopped right after the note of the first change and before the change:
  // the note cut short as well must leave the file as it is.
  const long firstNote = 2;  // step 1 creates the journal
  int status = qc::testing::runInChild([&] {
    rt::Runtime rt;
    rt.faults.after = [&](long step) {
      if (step == firstNote) qc::testing::stopHere();
    };
    savedCommand(rt, tmp);
  });
  ASSERT_EQ(status, qc::testing::stoppedStatus);
  auto journal = qc::testing::readBytes(tmp / ".qc-undo");
  ASSERT_GT(journal.size(), 8u + 10u);
  writeBytes(tmp / ".qc-undo", journal.substr(0, journal.size() - 5));
  writeBytes(tmp / "SMALL", "AAAAAAAAAABBBBBBBBBBCCCCCCCCCC");
  rt::Runtime rt;
  rt::recoverSave(rt, tmp / ".qc-undo");
  EXPECT_EQ(snapshot(tmp.path()), before);
}

TEST_F(Journal, AJournalCopiedToAnotherDirectoryActsOnlyThere) {
  // A journal of an unfinished save in one directory, put into another: at
  // the start there, the files of the first directory stay as they are.
  int status = qc::testing::runInChild([&] {
    rt::Runtime rt;
    rt.faults.after = [&](long step) {
      if (step == steps - 1) qc::testing::stopHere();
    };
    savedCommand(rt, tmp);
  });
  ASSERT_EQ(status, qc::testing::stoppedStatus);
  const DirSnapshot unfinished = snapshot(tmp.path());
  TempDir other;
  fs::copy_file(tmp / ".qc-undo", other / ".qc-undo");
  rt::Runtime rt;
  rt::recoverSave(rt, other / ".qc-undo");
  EXPECT_EQ(snapshot(tmp.path()), unfinished);
  EXPECT_TRUE(snapshot(other.path()).empty());
}

TEST_F(Journal, ItsDirectoryIsADosNameItsOwnNameIsTakenAsGiven) {
  // A save stopped after its first notes; the journal named through the
  // directory above the data written in capitals, with backslashes.
  int status = qc::testing::runInChild([&] {
    rt::Runtime rt;
    rt.faults.after = [](long step) {
      if (step == 3) qc::testing::stopHere();
    };
    savedCommand(rt, tmp);
  });
  ASSERT_EQ(status, qc::testing::stoppedStatus);
  std::string parent = tmp.path().parent_path().string();
  for (char& c : parent) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string journal = parent + "\\" + tmp.path().filename().string() + "\\.qc-undo";
  // Under another case it is not the journal: nothing is rolled back.
  fs::rename(tmp / ".qc-undo", tmp / ".QC-UNDO");
  const DirSnapshot unfinished = snapshot(tmp.path());
  {
    rt::Runtime rt;
    EXPECT_EQ(rt::recoverSave(rt, journal), rt::Recovery::Nothing);
  }
  EXPECT_EQ(snapshot(tmp.path()), unfinished);
  fs::rename(tmp / ".QC-UNDO", tmp / ".qc-undo");
  {
    rt::Runtime rt;
    EXPECT_EQ(rt::recoverSave(rt, journal), rt::Recovery::RolledBack);
  }
  EXPECT_EQ(snapshot(tmp.path()), before) << qc::testing::difference(before, snapshot(tmp.path()));
}

}  // namespace
