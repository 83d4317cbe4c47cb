// What the layouts cannot hold is refused before anything is written: a
// damaged part, a study with more samples than the program can number, a
// part file longer than its records can be numbered.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "defchart/data/part_directory.h"
#include "defchart/data/record_files.h"
#include "defchart/data/samples_screen.h"
#include "defchart/data/study_directory.h"
#include "defchart/shell/error_handler.h"
#include "defchart/shell/option_menu.h"
#include "studies_fixture.h"
#include "support/dir_snapshot.h"

namespace defchart::testing {
namespace {

using Limits = StudiesTest;

TEST_F(Limits, ADamagedPartCanBeLookedAtAndDeletedButIsNeverWritten) {
  struct Case {
    const char* name;
    std::string partFile;
    const char* reserved;  // as retrieved
  };
  const Case cases[] = {
      {"empty part file", "", "8224"},  // two blanks read as a count
      {"damaged header", std::string("\x05\x00\xFF\x7F", 4) + blanks(26), "32767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : std::filesystem::directory_iterator(data)) std::filesystem::remove(e.path());
    writeData("PA-LIB", directoryRecord("Y", "WIDGET", "GREEN WIDGET"));
    writeData("PAP-1", c.partFile);
    st.resetVariables();
    useDataPath();
    loadPart(st, 1);
    EXPECT_EQ(st.partDetail[10], c.reserved);
    const auto before = qc::testing::snapshot(data);

    // A study save is refused with the message, and nothing grows.
    std::string message;
    whenKeyTaken(rt::keys::f10, [&] { message = row(18, 3, 43); });
    EXPECT_FALSE(run("{F10}", [&] { saveStudy(st); }).scriptEnded);
    EXPECT_EQ(message, "Invalid Data in Part Detail/Category Names.");
    EXPECT_EQ(qc::testing::snapshot(data), before);

    // It can still be deleted.
    ASSERT_FALSE(run("", [&] { deletePart(st, 1); }).scriptEnded);
    EXPECT_EQ(dataFiles(), std::set<std::string>{"PA-LIB"});
    EXPECT_EQ(dataFile("PA-LIB"), directoryRecord("D", "", ""));
  }
}

// A study file of `records` records, all but the first two left as a hole.
void sparseStudyFile(const std::filesystem::path& path, long records) {
  std::ofstream(path, std::ios::binary) << commentRecord("HUGE") + commentRecord("");
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(records) * 30), 0);
}

TEST_F(Limits, AStudyBeyondTheCountsOfTheProgramIsNotOpened) {
  partOnDisk(0, 0, studyEntries(1));
  sparseStudyFile(data / "PAP-1.1", 16777214);
  std::string message;
  whenKeyTaken(rt::keys::f10, [&] { message = row(19, 3, 24); });
  countStudies(st);
  EXPECT_FALSE(run("{F10}", [&] { loadStudy(st, 1); }).scriptEnded);
  EXPECT_EQ(message, "Study too large to open.");
  EXPECT_EQ(st.currentStudy, 0);
  EXPECT_EQ(st.studyInMemory, 0);
}

TEST_F(Limits, SamplesThatWouldGoBeyondTheCountsAreNotAdded) {
  partOnDisk(0, 0, studyEntries(1));
  const auto study = data / "PAP-1.1";
  // Room for one more sample: a page of one is stored, a page of two is not.
  sparseStudyFile(study, 16777212);
  countStudies(st);
  ASSERT_FALSE(run("", [&] { loadStudy(st, 1); }).scriptEnded);
  ASSERT_EQ(st.currentStudy, 1);

  std::string message;
  whenKeyTaken(rt::keys::f10, [&] { message = row(19, 3, 38); });
  EXPECT_TRUE(run("{ENTER}5{DOWN}6{F5}{F10}", [&] { openSamplesScreen(st); }).scriptEnded);
  EXPECT_EQ(message, "No more samples can be added to study.");
  EXPECT_EQ(std::filesystem::file_size(study), 16777212u * 30);
  EXPECT_EQ(row(19, 2, 50), blanks(50));
  EXPECT_EQ(row(18, 1, 1), "╠");

  EXPECT_TRUE(run("{ENTER}5{F5}", [&] { openSamplesScreen(st); }).scriptEnded);
  EXPECT_EQ(std::filesystem::file_size(study), 16777213u * 30);
}

TEST_F(Limits, APartFileBeyondTheLastRecordNumberIsNotRetrievedAndTheProgramGoesOn) {
  rt::installErrorHandler(
      rt, [this](rt::Runtime&, int number, int location) { return errorHandler(st, number, location); });
  writeData("PA-LIB", directoryOf(2));
  writeData("PAP-1", partFileBytes(partWith(0, 0, {}, studyEntries(1))));
  writeData("PAP-1.1", commentRecord("FIRST") + commentRecord(""));
  writeData("PAP-2", partFileBytes(partWith(0, 0, {}, studyEntries(1))));
  // One record more than can be numbered, all but the part's own a hole.
  const auto size = static_cast<std::uintmax_t>(mostPartRecords + 1) * 30;
  ASSERT_EQ(::truncate((data / "PAP-2").c_str(), static_cast<off_t>(size)), 0);

  // Part 1 retrieved, then part 2 refused; the menu takes keys after it.
  std::string message;
  whenKeyTaken(rt::keys::f10, [&] { message = row(19, 3, 23) + "|" + row(20, 3, 15); });
  EXPECT_TRUE(run("{F4}1{ENTER}{F4}2{ENTER}{F10}", [&] { runOptionMenu(st); }).scriptEnded);
  EXPECT_EQ(message, "Part too large to open.|Start new part.");
  // Part 1 stays in memory with its study.
  EXPECT_EQ(st.currentPart, 1);
  EXPECT_EQ(st.partInMemory, 1);
  EXPECT_EQ(st.partDetail[1], text("P1", 15));
  EXPECT_EQ(st.currentStudy, 1);
  EXPECT_EQ(st.studyComments[1], text("FIRST", 30));
  EXPECT_EQ(std::filesystem::file_size(data / "PAP-2"), size);
  EXPECT_EQ(dataFiles(), (std::set<std::string>{"PA-LIB", "PAP-1", "PAP-1.1", "PAP-2"}));
}

}  // namespace
}  // namespace defchart::testing
