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
    DirSnapshot expected{{"PA-LIB", demo.at("PA-LIB").substr(static_cast<std::size_t>(part - 1) * directoryRecord, directoryRecord)}};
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
  int newStudy;        // the number the import gives the new study
  bool throughStdin;   // the file given as "-"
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

}  // namespace
}  // namespace defchart::cli::testing
