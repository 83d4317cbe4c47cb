// Deleting a part: its directory entry, its files and the memory.
#include <gtest/gtest.h>

#include "defchart/data/part_directory.h"
#include "tests/defchart/data/records.h"

namespace defchart::testing {
namespace {

class PartDeleteTest : public DataFilesTest {};

TEST_F(PartDeleteTest, RemovesThePartFileAndEveryStudysFiles) {
  PartFileContent p;
  p.used = 2;
  p.reserved = 40;
  p.names = {"DENT", "BURR"};
  // Entry 2 is deleted and has no files, but it still takes up a number, so the entries after it
  // belong to PAP-2.3 and PAP-2.4.
  p.studies = {studyEntryRecord("Y", "01-05-2026"), studyEntryRecord("D", ""), studyEntryRecord("Y", "02-05-2026"),
               studyEntryRecord("Y", "03-05-2026")};
  writeData("PA-LIB", directoryOf(3));
  writeData("PAP-2", partFileBytes(p));
  // Study 3 has no PAC file, so the deletion must cope with a study without amounts.
  for (const char* name : {"PAP-2.1", "PAC-2.1", "PAP-2.3", "PAP-2.4", "PAC-2.4"}) writeData(name, blanks(60));
  // Another part's files stay.
  writeData("PAP-1", partFileBytes(partWith(0, 0, {}, {studyEntryRecord("Y", "01-01-2026")})));
  writeData("PAP-1.1", blanks(60));
  // The part file lists four studies. A fifth file is not among them and has to stay, which shows
  // that the deletion follows the entries and not the file names.
  writeData("PAP-2.5", "not a study of the directory");
  loadPart(st, 2);
  ASSERT_EQ(st.currentStudy, 4);

  // The script is empty, so a deletion that waited for a key would end it.
  ASSERT_FALSE(run("", [&] { deletePart(st, 2); }).scriptEnded);

  // The record is blanked in place, not taken out: P3 stays entry 3 and its file names still fit.
  EXPECT_EQ(dataFile("PA-LIB"),
            directoryRecord("Y", "P1", "DESC 1") + "D" + blanks(39) + directoryRecord("Y", "P3", "DESC 3"));
  EXPECT_EQ(dataFiles(), (std::set<std::string>{"PA-LIB", "PAP-1", "PAP-1.1", "PAP-2.5"}));
  EXPECT_EQ(st.currentPart, 2);
  EXPECT_EQ(st.partInMemory, 0);
  EXPECT_EQ(st.partDetail[1], "");
  EXPECT_EQ(st.currentStudy, 0);
  EXPECT_EQ(st.studyInMemory, 0);
}

// The leftover file and the part in memory both show that nothing is done for such an entry.
TEST_F(PartDeleteTest, AnEntryAlreadyDeletedIsLeftAlone) {
  writeData("PA-LIB", directoryOf(3, {3}));
  writeData("PAP-3.1", "left over");
  st.currentPart = 1;
  st.partInMemory = 1;
  st.partDetail[1] = "P1";
  ASSERT_FALSE(run("", [&] { deletePart(st, 3); }).scriptEnded);
  EXPECT_EQ(dataFile("PA-LIB"), directoryOf(3, {3}));
  EXPECT_EQ(dataFiles(), (std::set<std::string>{"PA-LIB", "PAP-3.1"}));
  EXPECT_EQ(st.currentPart, 1);
  EXPECT_EQ(st.partInMemory, 1);
  EXPECT_EQ(st.partDetail[1], "P1");
}

}  // namespace
}  // namespace defchart::testing
