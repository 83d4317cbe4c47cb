// An import is one save: the disk fails at each of its steps in turn (full,
// or a device error), or the process is stopped after each step as a kill
// would. A failed import is a Failure and leaves every file of the data
// path as it was; a killed one is rolled back by the next start, unless the
// kill came after its commit, and then the files are those of a finished
// import.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "defchart/cli/exports.h"
#include "defchart/cli/imports.h"
#include "defchart/cli/part_reading.h"
#include "defchart/cli/session.h"
#include "support/dir_snapshot.h"

namespace defchart::cli {
namespace {

namespace fs = std::filesystem;
using qc::testing::DirSnapshot;
using qc::testing::snapshot;

// Samples with the amounts of part 1's five categories, for study 1.
constexpr const char* csvSamples =
    "date,size,defective,SCRATCH,DENT,BURR,CRACK,MISSING HOLE\n"
    "12-01-2026,200,5,1,2,0,1,1\n"
    "12-02-2026,200,3,0,0,3,0,0\n"
    "12-03-2026,150,4,2,,1,1,0\n";

struct Import {
  const char* name;
  std::function<void(const fs::path& data)> prepare;  // the data path before the import
  std::function<ImportReport(Session&)> body;         // the import, on the locked data path
  long samples;                                       // written by a finished import
};

class ImportFaults : public ::testing::Test {
 protected:
  fs::path work;
  fs::path data;
  std::string partJson;  // part 1 of the demo as exportPartJson writes it

  void SetUp() override {
    char tmpl[] = "/tmp/defchart-import-faults-XXXXXX";
    work = ::mkdtemp(tmpl);
    data = work / "DATA";
    copyDemo();
    Session s;
    openDataPath(s, {data.string()});
    loadStoredPart(s, 1);
    std::ostringstream out;
    exportPartJson(s, 0, out);
    partJson = out.str();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(work, ec);
  }

  void copyDemo() const { fs::copy(fs::path(QC_SOURCE_DIR) / "demo" / "DATA", data); }

  std::vector<Import> imports() const {
    const std::string json = partJson;
    const auto demo = [this](const fs::path&) { copyDemo(); };
    return {
        {"CSV into part 1 study 1", demo,
         [](Session& s) {
           loadStoredPart(s, 1);
           std::istringstream in(csvSamples);
           return importStudyCsv(s, 1, in);
         },
         3},
        {"JSON into an empty data path", [](const fs::path& d) { fs::create_directory(d); },
         [json](Session& s) {
           std::istringstream in(json);
           return importPartJson(s, 0, in);
         },
         55},
        {"JSON as a new part beside the demo's", demo,
         [json](Session& s) {
           std::istringstream in(json);
           return importPartJson(s, 0, in);
         },
         55},
        // Part 3 of the demo is a deleted entry; files an earlier part 3
        // left are put aside and removed at the commit.
        {"JSON into deleted part 3 with files left from before",
         [this](const fs::path& d) {
           copyDemo();
           std::ofstream(d / "PAP-3", std::ios::binary) << std::string(330, 'X');
           std::ofstream(d / "PAP-3.1", std::ios::binary) << std::string(90, 'Y');
           std::ofstream(d / "PAC-3.2", std::ios::binary) << std::string(120, 'Z');
         },
         [json](Session& s) {
           std::istringstream in(json);
           return importPartJson(s, 3, in);
         },
         55},
    };
  }

  // The data path of the import as it was before it.
  DirSnapshot start(const Import& c) const {
    std::error_code ec;
    fs::remove_all(data, ec);
    c.prepare(data);
    return snapshot(data);
  }

  // A whole command line run: the data path taken, then the import, with
  // the faults in place from the start.
  ImportReport runImport(const Import& c, rt::FileFaults faults) const {
    Session s;
    s.rt.faults = std::move(faults);
    openDataPath(s, {data.string()});
    return c.body(s);
  }

  struct Clean {
    DirSnapshot before, after;
    long steps = 0;   // disk-changing steps of the whole run
    long commit = 0;  // the step that removes the journal
  };

  // The import without faults: its steps and the files it leaves.
  Clean cleanRun(const Import& c) const {
    Clean clean;
    clean.before = start(c);
    const fs::path journal = data / ".qc-undo";
    bool sawJournal = false;
    rt::FileFaults faults;
    faults.after = [&](long step) {
      clean.steps = step;
      const bool there = fs::exists(journal);
      sawJournal = sawJournal || there;
      if (sawJournal && !there && clean.commit == 0) clean.commit = step;
    };
    const ImportReport report = runImport(c, std::move(faults));
    EXPECT_TRUE(report.refusals.empty()) << report.refusals.front();
    EXPECT_EQ(report.samples, c.samples);
    clean.after = snapshot(data);
    EXPECT_GT(clean.commit, 0) << "no journal";
    EXPECT_TRUE(clean.before != clean.after) << "the import changes nothing";
    return clean;
  }

  // The disk fails with `error` at step n = 1, 2, ... of the run, until n
  // is past the last step and the import finishes.
  void failEachStep(int error, const std::string& text) {
    for (const Import& c : imports()) {
      SCOPED_TRACE(c.name);
      const Clean clean = cleanRun(c);
      for (long n = 1;; ++n) {
        start(c);
        rt::FileFaults faults;
        faults.before = [n, error](long step) { return step == n ? error : 0; };
        try {
          runImport(c, std::move(faults));
        } catch (const Failure& f) {
          EXPECT_TRUE(f.message.ends_with(": " + text)) << "step " << n << ": " << f.message;
          const DirSnapshot now = snapshot(data);
          EXPECT_TRUE(now == clean.before)
              << "failed at step " << n << ":" << qc::testing::difference(clean.before, now);
          continue;
        }
        EXPECT_EQ(n, clean.steps + 1) << "step " << n << " failed without a Failure";
        const DirSnapshot now = snapshot(data);
        EXPECT_TRUE(now == clean.after) << "finished:" << qc::testing::difference(clean.after, now);
        break;
      }
    }
  }
};

TEST_F(ImportFaults, DiskFullAtEachStep) { failEachStep(ENOSPC, "disk full"); }

TEST_F(ImportFaults, DeviceErrorAtEachStep) { failEachStep(EIO, "device I/O error"); }

TEST_F(ImportFaults, KilledAfterEachStep) {
  for (const Import& c : imports()) {
    SCOPED_TRACE(c.name);
    const Clean clean = cleanRun(c);
    for (long n = 1; n <= clean.steps; ++n) {
      start(c);
      const int status = qc::testing::runInChild([&] {
        rt::FileFaults faults;
        faults.after = [n](long step) {
          if (step == n) qc::testing::stopHere();
        };
        try {
          runImport(c, std::move(faults));
        } catch (const Failure&) {
        }
      });
      ASSERT_EQ(status, qc::testing::stoppedStatus) << "step " << n;
      {
        Session next;
        openDataPath(next, {data.string()});
      }
      const DirSnapshot now = snapshot(data);
      const DirSnapshot& expected = n < clean.commit ? clean.before : clean.after;
      EXPECT_TRUE(now == expected) << "killed after step " << n << ":" << qc::testing::difference(expected, now);
    }
  }
}

}  // namespace
}  // namespace defchart::cli
