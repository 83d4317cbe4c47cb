// What an export holds comes back byte for byte through an import: a part
// through JSON into an empty data path, a study through CSV into a new study
// of its own part.
#include <gtest/gtest.h>

#include <string>

#include "cli_fixture.h"
#include "support/dir_snapshot.h"

namespace defchart::cli::testing {
namespace {

using qc::testing::DirSnapshot;
using qc::testing::snapshot;

constexpr std::size_t directoryRecord = 40;
constexpr std::size_t commentRecords = 2 * 30;

class RoundTrip : public CliTest {};

TEST_F(RoundTrip, EachDemoPartThroughJsonIntoAnEmptyDataPathGivesTheSameFiles) {
  const DirSnapshot demo = snapshot(data);
  for (int part : {1, 2, 4}) {
    SCOPED_TRACE("part " + std::to_string(part));
    const std::string n = std::to_string(part);
    const std::string json = (work / ("part" + n + ".json")).string();
    const CliRun exported = cliOn(data, {"export", "--part", n, "--output", json});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const fs::path empty = work / ("EMPTY" + n);
    fs::create_directory(empty);
    const CliRun imported = cliOn(empty, {"import", json});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(globMatch("defchart: *: * samples imported into part 1 (* stud*)\n", imported.err)) << imported.err;

    // The part's files under number 1, and its directory entry as record 1.
    DirSnapshot expected{
        {"PA-LIB", demo.at("PA-LIB").substr(static_cast<std::size_t>(part - 1) * directoryRecord, directoryRecord)}};
    for (const auto& [name, bytes] : demo) {
      for (const std::string prefix : {"PAP-", "PAC-"}) {
        const std::string own = prefix + n;
        if (name == own || name.rfind(own + ".", 0) == 0) expected[prefix + "1" + name.substr(own.size())] = bytes;
      }
    }
    const DirSnapshot files = snapshot(empty);
    EXPECT_EQ(files, expected) << qc::testing::difference(expected, files);
  }
  EXPECT_EQ(snapshot(data), demo) << "an export writes nothing to the data path";
}

struct CsvCase {
  int part;
  int study;
  int newStudy;       // the number the import gives the new study
  bool throughStdin;  // the file given as "-"
};

TEST_F(RoundTrip, AStudyThroughCsvIntoANewStudyGivesTheSameSamplesAndAmounts) {
  const CsvCase cases[] = {
      {1, 1, 3, false},
      {1, 2, 3, true},
      {2, 1, 2, false},  // no categories
      {4, 2, 3, false},  // 12 of 40 categories in use, study 1 deleted
  };
  for (const CsvCase& c : cases) {
    const std::string p = std::to_string(c.part), s = std::to_string(c.study), t = std::to_string(c.newStudy);
    SCOPED_TRACE("part " + p + " study " + s);
    fs::remove_all(data);
    fs::copy(demoData(), data);
    const DirSnapshot before = snapshot(data);
    const CliRun exported = cliOn(data, {"export", "--part", p, "--study", s});
    ASSERT_EQ(exported.status, 0) << exported.err;
    ASSERT_TRUE(exported.out.rfind("sample,deleted,date,size,defective", 0) == 0) << exported.out;

    const CliRun imported =
        c.throughStdin ? cliOn(data, {"import", "--part", p, "--new-study", "-"}, exported.out)
                       : cliOn(data, {"import", "--part", p, "--new-study", writeFile("study.csv", exported.out)});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(globMatch("defchart: *: * samples imported into part " + p + " study " + t + "\n", imported.err))
        << imported.err;

    const DirSnapshot after = snapshot(data);
    const std::string stored = "PAP-" + p + "." + s, added = "PAP-" + p + "." + t;
    ASSERT_TRUE(after.count(added));
    EXPECT_EQ(after.at(added).substr(0, commentRecords), std::string(commentRecords, ' '));
    EXPECT_EQ(after.at(added).substr(commentRecords), before.at(stored).substr(commentRecords));
    const std::string amounts = "PAC-" + p + "." + s, addedAmounts = "PAC-" + p + "." + t;
    EXPECT_EQ(after.count(addedAmounts), before.count(amounts));
    if (before.count(amounts)) {
      EXPECT_EQ(after.at(addedAmounts), before.at(amounts));
    }
    // Besides the new study's files only the part file (its study entry) changed.
    for (const auto& [name, bytes] : before) {
      if (name != "PAP-" + p) {
        EXPECT_EQ(after.at(name), bytes) << name;
      }
    }
    EXPECT_EQ(after.size(), before.size() + (before.count(amounts) ? 2 : 1));
  }
}

// Thousands of samples go in and come out in runs of many records at once,
// whatever the run boundaries: a CSV of 2,500 samples into a new study, the
// study's CSV export row for row, and the whole part through a JSON read
// from a pipe into an empty data path, byte for byte.
TEST_F(RoundTrip, ThousandsOfSamplesThroughCsvAndThroughJsonFromAPipe) {
  constexpr int samples = 2500;
  std::string csv = "date,size,defective,SCRATCH,DENT,BURR,CRACK,MISSING HOLE\r\n";
  std::string expected = "sample,deleted,date,size,defective,SCRATCH,DENT,BURR,CRACK,MISSING HOLE\r\n";
  for (int k = 1; k <= samples; ++k) {
    const std::string day = std::to_string(1 + k % 28);
    const std::string row = "11-" + std::string(day.size() < 2 ? "0" : "") + day + "-2026," +
                            std::to_string(100 + k % 50) + "," + std::to_string(k % 7) + "," + std::to_string(k % 7) +
                            "," + std::to_string(k % 3) + ",0," + std::to_string(k % 5) + ",1";
    csv += row + "\r\n";
    expected += std::to_string(k) + ",N," + row + "\r\n";
  }
  const CliRun imported = cliOn(data, {"import", "--part", "1", "--new-study", writeFile("many.csv", csv)});
  ASSERT_EQ(imported.status, 0) << imported.err;
  ASSERT_EQ(imported.err,
            "defchart: " + (work / "many.csv").string() + ": 2500 samples imported into part 1 study 3\n");
  const CliRun study = cliOn(data, {"export", "--part", "1", "--study", "3"});
  ASSERT_EQ(study.status, 0) << study.err;
  EXPECT_EQ(study.out, expected);

  const CliRun part = cliOn(data, {"export", "--part", "1"});
  ASSERT_EQ(part.status, 0) << part.err;
  const fs::path empty = work / "EMPTY";
  fs::create_directory(empty);
  const CliRun again = cliOn(empty, {"import", "-"}, part.out, true);
  ASSERT_EQ(again.status, 0) << again.err;
  const DirSnapshot before = snapshot(data), after = snapshot(empty);
  for (const auto& [name, bytes] : after) {
    if (name == "PA-LIB") {
      EXPECT_EQ(bytes, before.at(name).substr(0, directoryRecord));
    } else {
      EXPECT_EQ(bytes, before.at(name)) << name;
    }
  }
  EXPECT_EQ(after.size(), 8u);  // PA-LIB, PAP-1, three studies and their amounts
}

}  // namespace
}  // namespace defchart::cli::testing
