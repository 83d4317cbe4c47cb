// F-TABLE: found in the working directory or the program's directory, read
// whole, short or missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "doeview/shell/f_table_file.h"
#include "tests/doeview/shell/fixture.h"

namespace doeview::testing {
namespace {

namespace fs = std::filesystem;

// Loads F-TABLE from files of known content and checks the records, the problem text and that no
// file stays open. The list has 80 entries even when the table is short or missing, and a record
// that was not read whole is empty. The working directory is searched before the program
// directory.
class FTableFile : public DoeviewTest {};

TEST_F(FTableFile, MissingEverywhere) {
  // A text left from an earlier load must be replaced.
  st.fTable.problem = "old";
  loadFTable(st);
  ASSERT_EQ(st.fTable.records.size(), 80u);
  for (const auto& r : st.fTable.records) EXPECT_FALSE(r.has_value());
  EXPECT_EQ(st.fTable.problem, "F-TABLE NOT FOUND: SIGNIFICANCE LEVELS CANNOT BE SHOWN");
  EXPECT_FALSE(fs::exists(work / "F-TABLE"));
  EXPECT_TRUE(rt.files.empty());
}

TEST_F(FTableFile, WholeTableInTheWorkingDirectoryComesFirst) {
  writeText("F-TABLE", fTableBytes(80));
  // The rival table has the full length too (80 records of 16 four-byte values), so only the
  // values tell which file was read.
  std::ofstream(bin / "F-TABLE", std::ios::binary) << std::string(5120, '\0');
  rt.location = 40;
  loadFTable(st);
  EXPECT_EQ(st.fTable.problem, "");
  ASSERT_EQ(st.fTable.records.size(), 80u);
  ASSERT_TRUE(st.fTable.records[0] && st.fTable.records[79]);
  EXPECT_FLOAT_EQ((*st.fTable.records[0])[0], 1.01f);
  EXPECT_FLOAT_EQ((*st.fTable.records[0])[15], 1.16f);
  // Indexes count from 0: record 80, value 7 is 80 + 7 / 100.
  EXPECT_FLOAT_EQ((*st.fTable.records[79])[6], 80.07f);
  EXPECT_EQ(rt.location, 40) << "the caller's location comes back";
  EXPECT_TRUE(rt.files.empty());
}

TEST_F(FTableFile, FoundInTheProgramDirectory) {
  std::ofstream(bin / "F-TABLE", std::ios::binary) << fTableBytes(80);
  loadFTable(st);
  EXPECT_EQ(st.fTable.problem, "");
  ASSERT_TRUE(st.fTable.records[16]);
  EXPECT_FLOAT_EQ((*st.fTable.records[16])[2], 17.03f);
}

TEST_F(FTableFile, AShortTableKeepsTheWholeRecordsItHolds) {
  // Three records of 64 bytes and 40 bytes of a fourth make 232; the partial record is dropped.
  writeText("F-TABLE", fTableBytes(3) + std::string(40, '\x01'));
  loadFTable(st);
  ASSERT_EQ(st.fTable.records.size(), 80u);
  for (int r = 0; r < 80; ++r) EXPECT_EQ(st.fTable.records[static_cast<std::size_t>(r)].has_value(), r < 3) << r;
  EXPECT_FLOAT_EQ((*st.fTable.records[2])[15], 3.16f);
  EXPECT_EQ(st.fTable.problem, "F-TABLE IS INCOMPLETE (232 OF 5120 BYTES): SOME SIGNIFICANCE LEVELS CANNOT BE SHOWN");
  EXPECT_EQ(fs::file_size(work / "F-TABLE"), 232u) << "read only";
}

}  // namespace
}  // namespace doeview::testing
