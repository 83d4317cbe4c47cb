// Loading, saving and clearing the current study.
#include "defchart/data/study_directory.h"

#include <gtest/gtest.h>

#include "defchart/data/record_files.h"
#include "tests/defchart/data/records.h"

namespace defchart::testing {
namespace {

// Each test writes a part file PAP-5 and study files PAP-5.n as raw bytes, runs one call on the
// in-memory state, then compares both the state and the files left on disk. SetUp puts part 5 in
// memory, and part() builds the matching file content, so the two must describe the same part.
class StudyDirectoryTest : public DataFilesTest {
 protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    st.currentPart = 5;
    st.partDetail[1] = "PART 5";  // a valid part in memory: studies are saved only for one
    st.partDetail[10] = "80";
    st.categoryNames[0] = "3";
  }
  PartFileContent part(std::vector<std::string> studies) const {
    PartFileContent p;
    // Must agree with partDetail[10] above, since the reserved count fixes where study entries
    // start: 10 + 80 / 2 = 50 records of 30 bytes, so byte 1500.
    p.reserved = 80;
    p.studies = std::move(studies);
    return p;
  }
};

TEST_F(StudyDirectoryTest, LoadingAStudyReadsItsCommentsUnlessItIsDeleted) {
  writeData("PAP-5", partFileBytes(part({studyEntryRecord("Y", "01-05-2026"), studyEntryRecord("D", "")})));
  writeData("PAP-5.1", commentRecord("FIRST") + commentRecord("SECOND"));
  countStudies(st);
  loadStudy(st, 1);
  EXPECT_EQ(st.studyComments[1], text("FIRST", 30));
  EXPECT_EQ(st.studyComments[2], text("SECOND", 30));

  loadStudy(st, 2);
  EXPECT_EQ(st.currentStudy, 2);
  // A flag, not a study number: it is also 1 once study 3 is saved below.
  EXPECT_EQ(st.studyInMemory, 1);
  EXPECT_EQ(st.studyNumberText, "2");
  // The deleted study has no comments to read, so those of study 1 stay in memory.
  EXPECT_EQ(st.studyComments[1], text("FIRST", 30));
  EXPECT_FALSE(dataFileExists("PAP-5.2"));
}

TEST_F(StudyDirectoryTest, SavingWritesTheEntryWithTodaysDateAndTheComments) {
  std::string samples = sampleRecord("N", "01-05-2026", "50", "1");
  writeData("PAP-5", partFileBytes(part({studyEntryRecord("Y", "01-05-2026"), studyEntryRecord("D", "")})));
  writeData("PAP-5.1", commentRecord("FIRST") + commentRecord("") + samples);

  // A new study takes the number after the last entry.
  st.studyComments[1] = "NEW STUDY";
  // Ten characters more than a comment record holds; the file keeps the first 30.
  st.studyComments[2] = std::string(40, 'X');
  ASSERT_FALSE(run("", [&] { saveStudy(st); }).scriptEnded);
  // Deleted entry 2 is not reused.
  EXPECT_EQ(st.currentStudy, 3);
  EXPECT_EQ(st.studyInMemory, 1);
  EXPECT_EQ(st.studyNumberText, "3");
  EXPECT_EQ(dataFile("PAP-5.3"), commentRecord("NEW STUDY") + std::string(30, 'X'));

  // Saving an existing study rewrites its entry and comments, not its samples.
  st.currentStudy = 1;
  st.studyComments[1] = "CHANGED";
  st.studyComments[2] = "";
  ASSERT_FALSE(run("", [&] { saveStudy(st); }).scriptEnded);
  EXPECT_EQ(dataFile("PAP-5.1"), commentRecord("CHANGED") + commentRecord("") + samples);
  // Both saves stamp the fixture's fixed date, so entry 1 loses 01-05-2026, while the deleted
  // entry between them stays untouched.
  EXPECT_EQ(dataFile("PAP-5"), partFileBytes(part({studyEntryRecord("Y", "12-22-2026"), studyEntryRecord("D", ""),
                                                   studyEntryRecord("Y", "12-22-2026")})));
}

TEST_F(StudyDirectoryTest, ADirectoryOf999StudiesTakesNoNewOne) {
  std::string bytes = partFileBytes(part(std::vector<std::string>(999, studyEntryRecord("Y", "01-05-2026"))));
  writeData("PAP-5", bytes);
  EXPECT_TRUE(run("", [&] { saveStudy(st); }).scriptEnded);  // waits for F10
  EXPECT_EQ(row(18, 3, 42), "No more studies can be added to directory.");
  // With F10 supplied the refused save returns, leaving the directory bytes unchanged, no
  // PAP-5.1000 and no study number taken.
  EXPECT_FALSE(run("{F10}", [&] { saveStudy(st); }).scriptEnded);
  EXPECT_EQ(dataFile("PAP-5"), bytes);
  EXPECT_EQ(dataFiles(), std::set<std::string>{"PAP-5"});
  EXPECT_EQ(st.currentStudy, 0);
  EXPECT_EQ(st.studyInMemory, 0);
  EXPECT_EQ(st.studyNumberText, "");
}

}  // namespace
}  // namespace defchart::testing
