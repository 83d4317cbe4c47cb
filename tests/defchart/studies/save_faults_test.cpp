// Every save command is whole or not at all: the disk fails at each of its
// steps in turn (full, or a device error the user gives up or retries), or
// the program is stopped after each step as a kill would; the data files are
// then as they were before the command or as the finished command leaves
// them, and nothing else.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "defchart/data/category_amounts.h"
#include "defchart/data/part_directory.h"
#include "defchart/data/record_files.h"
#include "defchart/data/samples_screen.h"
#include "defchart/data/study_directory.h"
#include "defchart/data/study_screen.h"
#include "defchart/shell/error_handler.h"
#include "defchart/shell/startup.h"
#include "studies_fixture.h"
#include "support/dir_snapshot.h"

namespace defchart::testing {
namespace {

using qc::testing::DirSnapshot;
using qc::testing::snapshot;

struct Command {
  const char* name;
  std::function<void(Defchart&)> prepare;  // the memory the command starts from
  std::string keys;
  std::function<void(Defchart&)> body;
};

class SaveFaults : public StudiesTest {
 protected:
  DirSnapshot initial;

  void SetUp() override {
    StudiesTest::SetUp();
    rt::installErrorHandler(
        rt, [this](rt::Runtime&, int number, int location) { return errorHandler(st, number, location); });
    // Part 1 with 20 categories (5 used); study 1 without samples, study 2
    // with 23 and their amounts; part 2 without studies.
    partOnDisk(20, 5, studyEntries(2));
    studyFile(1, "EMPTY");
    studyFile(2, "FULL", generatedSamples(1, 23));
    std::string amounts;
    for (int k = 1; k <= 23; ++k) amounts += text(std::to_string(k % 5), 120);
    writeData("PAC-1.2", amounts);
    PartFileContent second;
    second.reserved = 0;
    writeData("PAP-2", partFileBytes(second));
    writeData("PA-LIB", directoryRecord("Y", "WIDGET", "GREEN WIDGET") + directoryRecord("Y", "BOLT", "STEEL BOLT"));
    initial = snapshot(data);
  }

  void restoreData() {
    for (const auto& e : std::filesystem::directory_iterator(data)) std::filesystem::remove(e.path());
    for (const auto& [name, bytes] : initial) writeData(name, bytes);
  }

  // The memory of part 1 retrieved with study 2 current.
  void startState(const Command& c) {
    st.resetVariables();
    useDataPath();
    partOnDisk(20, 5, studyEntries(2));
    restoreData();
    current(2, "FULL");
    c.prepare(st);
    rt.faults = {};
  }

  // The next key the user presses, typed in when a fault is shown.
  void pressNext(const rt::Key& key) {
    scriptState->script.insert(scriptState->script.begin() + static_cast<long>(scriptState->nextGroup),
                               std::vector<rt::Key>{key});
  }

  struct Outcome {
    bool restarted = false;
    rt::RunOutcome run;
  };
  Outcome runCommand(const Command& c) {
    Outcome out;
    try {
      out.run = run(c.keys, [&] { c.body(st); });
    } catch (const rt::RestartProgram&) {
      out.restarted = true;
    }
    return out;
  }

  std::string journalPath() const { return (data / ".qc-undo").string(); }

  // The data directory through a symbolic link beside it, spelled as a DOS
  // name.
  std::string linkSpelling() const {
    const auto link = data.parent_path() / "link";
    std::error_code ec;
    std::filesystem::create_directory_symlink(data, link, ec);
    std::string s = data.parent_path().string() + "\\LINK";
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
  }

  void checkEveryStep(const Command& c) {
    SCOPED_TRACE(c.name);
    // A run without faults: the steps of the save and the finished files.
    startState(c);
    DirSnapshot before;
    long first = 0, commit = 0, firstChange = 0;
    bool sawJournal = false, freesSpace = false;
    rt.faults.before = [&](long step) {
      if (first == 0 && rt.journal.depth > 0) {
        first = step;
        before = snapshot(data);
        freesSpace = rt.journal.kind == rt::SaveKind::FreesSpace;
      }
      return 0;
    };
    rt.faults.after = [&](long step) {
      bool there = std::filesystem::exists(journalPath());
      if (there) sawJournal = true;
      if (sawJournal && !there && commit == 0) commit = step;
      if (first != 0 && firstChange == 0 && withoutJournal(snapshot(data)) != before) firstChange = step;
    };
    Outcome clean = runCommand(c);
    ASSERT_FALSE(clean.restarted);
    ASSERT_FALSE(clean.run.ended);
    const DirSnapshot after = snapshot(data);
    ASSERT_GT(first, 0);
    ASSERT_GT(commit, first);
    ASSERT_NE(before, after) << "the command changes nothing";

    for (long n = first; n <= commit; ++n) {
      // Disk full: the message, Esc, and the program starts over.
      startState(c);
      rt.faults.before = [&](long step) {
        if (step != n) return 0;
        pressNext(rt::keys::esc);
        return ENOSPC;
      };
      // A delete with no room for its journal before it changed anything
      // goes ahead without one.
      const bool goesAhead = freesSpace && n < firstChange;
      EXPECT_EQ(runCommand(c).restarted, !goesAhead) << "step " << n;
      auto now = snapshot(data);
      const DirSnapshot& full = goesAhead ? after : before;
      EXPECT_EQ(now, full) << "full at step " << n << ":" << qc::testing::difference(full, now);

      // A device error: F10 tries again and the command finishes.
      startState(c);
      rt.faults.before = [&](long step) {
        if (step != n) return 0;
        pressNext(rt::keys::f10);
        return EIO;
      };
      runCommand(c);
      now = snapshot(data);
      EXPECT_EQ(now, after) << "retried at step " << n << ":" << qc::testing::difference(after, now);

      // A device error the user gives up: Esc ends the program.
      startState(c);
      rt.faults.before = [&](long step) {
        if (step != n) return 0;
        pressNext(rt::keys::esc);
        return EIO;
      };
      EXPECT_TRUE(runCommand(c).run.ended) << "step " << n;
      now = snapshot(data);
      EXPECT_EQ(now, before) << "given up at step " << n << ":" << qc::testing::difference(before, now);

      // Killed after the step: the next start rolls back what was not done,
      // also when the killed copy reached the directory another way (here
      // through a link, in upper case with backslashes every other step).
      startState(c);
      int status = qc::testing::runInChild([&] {
        if (n % 2 == 0) st.config.dataPath = linkSpelling();
        rt.faults.after = [&](long step) {
          if (step == n) qc::testing::stopHere();
        };
        runCommand(c);
      });
      ASSERT_EQ(status, qc::testing::stoppedStatus) << "step " << n;
      run("", [&] { startUp(st); });
      now = snapshot(data);
      const DirSnapshot& expected = n < commit ? before : after;
      EXPECT_EQ(now, expected) << "killed after step " << n << ":" << qc::testing::difference(expected, now);
    }
    if (freesSpace) checkWithoutJournal(c, before, after, first);
  }

  static DirSnapshot withoutJournal(DirSnapshot files) {
    std::erase_if(files, [](const auto& f) { return f.first.rfind(".qc-undo", 0) == 0; });
    return files;
  }

  // A delete on a disk with no room for its journal, killed after each of
  // its steps: the data is as before, or as after with some of the files
  // it removes still there, which nothing points to any more.
  void checkWithoutJournal(const Command& c, const DirSnapshot& before, const DirSnapshot& after, long first) {
    startState(c);
    rt.faults.before = [&](long step) { return step == first ? ENOSPC : 0; };
    ASSERT_FALSE(runCommand(c).restarted);
    ASSERT_EQ(snapshot(data), after);
    const long steps = rt.faults.steps;
    for (long n = first + 1; n <= steps; ++n) {
      startState(c);
      int status = qc::testing::runInChild([&] {
        rt.faults.before = [&](long step) { return step == first ? ENOSPC : 0; };
        rt.faults.after = [&](long step) {
          if (step == n) qc::testing::stopHere();
        };
        runCommand(c);
      });
      ASSERT_EQ(status, qc::testing::stoppedStatus) << "step " << n;
      run("", [&] { startUp(st); });
      const DirSnapshot now = snapshot(data);
      if (now == before) continue;
      for (const auto& [name, bytes] : after)
        EXPECT_TRUE(now.count(name) && now.at(name) == bytes) << name << " as after, killed after step " << n;
      for (const auto& [name, bytes] : now)
        EXPECT_TRUE((after.count(name) && after.at(name) == bytes) || (before.count(name) && before.at(name) == bytes))
            << name << " is neither as before nor as after, killed after step " << n;
    }
  }
};

TEST_F(SaveFaults, PartSaves) {
  checkEveryStep({"existing part",
                  [](Defchart& s) {
                    s.partDetail[2] = "BLUE WIDGET";
                    s.categoryNames[3] = "RENAMED";
                  },
                  "", [](Defchart& s) { savePart(s); }});
  checkEveryStep({"new part with its first study",
                  [](Defchart& s) {
                    s.partInMemory = 0;
                    s.partDetail[1] = "GADGET";
                    s.partDetail[10] = "40";
                    s.categoryNames[0] = "2";
                  },
                  "", [](Defchart& s) { savePart(s); }});
}

TEST_F(SaveFaults, StudySave) {
  checkEveryStep({"new study",
                  [](Defchart& s) {
                    clearStudy(s);
                    s.studyComments[1] = "THIRD";
                  },
                  "", [](Defchart& s) { saveStudy(s); }});
}

TEST_F(SaveFaults, SamplePages) {
  checkEveryStep({"add page", [](Defchart&) {}, "{ENTER}50{ENTER}3{DOWN}{CTRL+LEFT}60{ENTER}4{F5}",
                  [](Defchart& s) { openSamplesScreen(s); }});
  checkEveryStep({"edit page", [](Defchart&) {}, "{F4}15{ENTER}{ENTER}77{DOWN}{CTRL+LEFT}88{F5}",
                  [](Defchart& s) { openSamplesScreen(s); }});
}

TEST_F(SaveFaults, CategoryAmounts) {
  checkEveryStep({"amounts of sample 5", [](Defchart&) {}, "2{ENTER}1{ENTER}1{ENTER}0{ENTER}1{F5}",
                  [](Defchart& s) { openCategoryAmountsScreen(s, 5); }});
}

TEST_F(SaveFaults, Deletes) {
  checkEveryStep({"study with samples", [](Defchart&) {}, "Y", [](Defchart& s) { deleteStudy(s); }});
  checkEveryStep({"part with its studies", [](Defchart&) {}, "", [](Defchart& s) { deletePart(s, 1); }});
}

}  // namespace
}  // namespace defchart::testing
