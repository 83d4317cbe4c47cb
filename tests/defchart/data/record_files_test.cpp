// The record files read from hand-built bytes, and the counts taken from
// file lengths.
#include "defchart/data/record_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "defchart/data/part_directory.h"
#include "runtime/files.h"
#include "tests/defchart/data/records.h"

namespace defchart::testing {
namespace {

// Calls the loading, counting and record functions directly and checks st or the bytes of the
// files. Loading goes from the PA-LIB entry to the part file PAP-n, whose reserved count fixes
// where the study directory begins, and from there to the comments of the latest study not
// deleted. The functions for samples, comments and amounts work on the file opened for currentPart
// and currentStudy, so a test sets these, opens the file, and closes it again before it compares
// written bytes.
class RecordFilesTest : public DataFilesTest {};

TEST_F(RecordFilesTest, LoadsAPartWrittenInTheLayout) {
  PartFileContent p;
  p.used = 5;
  p.reserved = 20;
  p.titles[0][0] = "COLOUR";
  p.titles[0][1] = "RED";
  p.titles[1][0] = "SHIFT";
  p.titles[2][1] = "LINE 4";
  p.comment = "FIRST RUN";
  p.names = {"SCRATCH", "DENT", "CRACK", "STAIN", "BURR"};
  p.names.resize(20, "");
  // Name 20 is the last one reserved for this part; it shares record 20 with name 19, right before
  // the study entries.
  p.names[19] = "OTHER";
  p.tail = std::string("\xff\x00Zq", 4);  // never read
  // The entry marked D is the last, so the current study should be 2, and only PAP-2.2 is needed
  // for its comments.
  p.studies = {studyEntryRecord("Y", "01-02-2026"), studyEntryRecord("Y", "02-03-2026"), studyEntryRecord("D", "")};
  writeData("PA-LIB", directoryRecord("Y", "AX-1", "BRACKET") + directoryRecord("Y", "BX-200", "HOUSING"));
  writeData("PAP-2", partFileBytes(p));
  writeData("PAP-2.2", commentRecord("LOT 7") + commentRecord("") + sampleRecord("N", "02-03-2026", "50", "2"));
  st.categoryNames[21] = "LEFT OVER";  // beyond R: left as it was

  loadPart(st, 2);

  EXPECT_EQ(st.currentPart, 2);
  EXPECT_EQ(st.partInMemory, 1);
  EXPECT_EQ(st.partFromEmptyEntry, 0);
  EXPECT_EQ(st.partDetail[1], text("BX-200", 15));
  EXPECT_EQ(st.partDetail[2], text("HOUSING", 15));
  EXPECT_EQ(st.partDetail[3], text("COLOUR", 15));
  EXPECT_EQ(st.partDetail[4], text("RED", 15));
  EXPECT_EQ(st.partDetail[5], text("SHIFT", 15));
  EXPECT_EQ(st.partDetail[6], blanks(15));
  EXPECT_EQ(st.partDetail[8], text("LINE 4", 15));
  EXPECT_EQ(st.partDetail[9], text("FIRST RUN", 30));
  EXPECT_EQ(st.partDetail[10], "20");
  EXPECT_EQ(st.categoryNames[0], "5");
  EXPECT_EQ(st.categoryNames[1], text("SCRATCH", 15));
  EXPECT_EQ(st.categoryNames[5], text("BURR", 15));
  EXPECT_EQ(st.categoryNames[6], blanks(15));
  EXPECT_EQ(st.categoryNames[20], text("OTHER", 15));
  EXPECT_EQ(st.categoryNames[21], "LEFT OVER");
  // The latest study not deleted is current, its comments read in full.
  EXPECT_EQ(st.studyDirectoryBase, 20);
  EXPECT_EQ(st.studyCount, 3);
  EXPECT_EQ(st.currentStudy, 2);
  EXPECT_EQ(st.studyInMemory, 1);
  EXPECT_EQ(st.studyNumberText, "2");
  EXPECT_EQ(st.studyComments[1], text("LOT 7", 30));
  EXPECT_EQ(st.studyComments[2], blanks(30));
}

// The last name record and the first study entry move with the reserved
// count: names 79 and 80 in record 50 and study 1 in record 51 for 80.
TEST_F(RecordFilesTest, LoadsTheNamesAndStudiesOfEveryReservedCount) {
  for (int reserved : {0, 40, 80}) {
    SCOPED_TRACE("reserved " + std::to_string(reserved));
    std::vector<std::string> names;
    for (int c = 1; c <= reserved; ++c) names.push_back("N" + std::to_string(c));
    writeData("PA-LIB", directoryRecord("Y", "AX-1", ""));
    writeData("PAP-1",
              partFileBytes(partWith(reserved, reserved, names,
                                     {studyEntryRecord("Y", "01-02-2026"), studyEntryRecord("Y", "01-03-2026")})));
    writeData("PAP-1.2", commentRecord("SECOND") + commentRecord(""));
    // Slots past the reserved count have to keep this text, which would expose a load that reads
    // one record too many.
    st.categoryNames.fill("KEPT");
    loadPart(st, 1);
    for (int c = 1; c <= 80; ++c)
      ASSERT_EQ(st.categoryNames[c], c <= reserved ? text("N" + std::to_string(c), 15) : "KEPT") << c;
    // The base is the record in front of the first study: ten fixed records and one for every two
    // names, so 10, 30 or 50.
    EXPECT_EQ(st.studyDirectoryBase, 10 + reserved / 2);
    EXPECT_EQ(st.studyCount, 2);
    EXPECT_EQ(st.currentStudy, 2);
    EXPECT_EQ(st.studyComments[1], text("SECOND", 30));
  }
}

TEST_F(RecordFilesTest, APartWhoseStudiesAreAllDeletedHasNoCurrentStudy) {
  PartFileContent p;
  p.studies = {studyEntryRecord("D", ""), studyEntryRecord("D", "")};
  writeData("PA-LIB", directoryRecord("Y", "AX-1", ""));
  writeData("PAP-1", partFileBytes(p));
  // Values of an earlier study are planted so the checks show that the load clears them. The
  // deleted entries still add to studyCount.
  st.currentStudy = 4;
  st.studyInMemory = 1;
  st.studyComments[1] = "OLD";
  loadPart(st, 1);
  EXPECT_EQ(st.studyCount, 2);
  EXPECT_EQ(st.currentStudy, 0);
  EXPECT_EQ(st.studyInMemory, 0);
  EXPECT_EQ(st.studyComments[1], "");
}

// Headers no real save writes, and records cut short: the part loads what
// can be read, shows what is stored, and is refused by the check.
TEST_F(RecordFilesTest, DamagedPartFilesLoadWithinTheTables) {
  struct Case {
    const char* what;
    std::string bytes;
    // Both counts are the stored 16-bit numbers as text. Bytes missing from the file read as
    // blanks, and two blanks make 0x2020, which is 8224.
    std::string used, reserved;
  };
  std::string full = partFileBytes(partWith(3, 80, {"A", "B", "C"}));
  // With 100 reserved the names take 50 records, so ten blank ones are added to the 40 in full to
  // reach the length the header claims.
  std::string reserved100 = headerRecord(3, 100) + full.substr(30) + blanks(30 * 10);
  const Case cases[] = {
      {"reserved 100", reserved100, "3", "100"},
      {"reserved 30", partFileBytes(partWith(3, 30, {"A", "B", "C"})), "3", "30"},
      {"reserved -2", headerRecord(3, -2) + full.substr(30), "3", "-2"},
      // Half of it would put the study directory before the first record.
      {"reserved -40", headerRecord(3, -40) + full.substr(30, 30 * 9) + studyEntryRecord("Y", "01-02-2026"), "3",
       "-40"},
      {"reserved -32768", headerRecord(3, -32768) + full.substr(30), "3", "-32768"},
      {"used 81", headerRecord(81, 80) + full.substr(30), "81", "80"},
      {"used -1", headerRecord(-1, 80) + full.substr(30), "-1", "80"},
      {"empty file: blank header", "", "8224", "8224"},
      {"cut after the first count", headerRecord(3, 80).substr(0, 2), "3", "8224"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeData("PA-LIB", directoryRecord("Y", "AX-1", ""));
    writeData("PAP-1", c.bytes);
    st.categoryNames.fill("");
    loadPart(st, 1);
    EXPECT_EQ(st.categoryNames[0], c.used);
    EXPECT_EQ(st.partDetail[10], c.reserved);
    EXPECT_FALSE(validatePart(st));
  }
  // Names beyond a file's end read as blanks.
  EXPECT_EQ(st.categoryNames[1], blanks(15));
  EXPECT_EQ(st.partDetail[9], blanks(30));
}

TEST_F(RecordFilesTest, ATitleRecordCutShortReadsAsBlanks) {
  PartFileContent p;
  p.titles[0][0] = "COLOUR";
  p.titles[0][1] = "RED";
  // The cut falls inside the first title record: COLOUR is whole with its 15 bytes, and 5 of the
  // next 15 remain, RED and two blanks.
  std::string bytes = partFileBytes(p).substr(0, 30 + 20);
  writeData("PA-LIB", directoryRecord("Y", "AX-1", ""));
  writeData("PAP-1", bytes);
  loadPart(st, 1);
  EXPECT_EQ(st.partDetail[3], text("COLOUR", 15));
  EXPECT_EQ(st.partDetail[4], text("RED", 15));
  EXPECT_EQ(st.partDetail[5], blanks(15));
  EXPECT_EQ(st.partDetail[10], "0");
}

TEST_F(RecordFilesTest, CountsFromFileLengthsRoundHalvesToEven) {
  struct Case {
    const char* file;
    long bytes;
    // The halves: 100 / 40 = 2.5 gives 2 and 140 / 40 = 3.5 gives 4; 1545 / 30 - 50 = 1.5 gives 2.
    // A file shorter than its fixed records counts as 0, such as 900 bytes, which is 20 records
    // short of 50.
    long expected;
  };
  // PA-LIB: length / 40; part file with R = 80: length / 30 - 50;
  // study file: length / 30 - 2.
  const Case cases[] = {
      {"PA-LIB", 0, 0},   {"PA-LIB", 100, 2},  {"PA-LIB", 140, 4}, {"PA-LIB", 1000, 25}, {"PAP-1", 1500, 0},
      {"PAP-1", 1680, 6}, {"PAP-1", 1515, 0},  {"PAP-1", 1545, 2}, {"PAP-1", 900, 0},    {"PAP-1.1", 60, 0},
      {"PAP-1.1", 75, 0}, {"PAP-1.1", 105, 2}, {"PAP-1.1", 30, 0}, {"PAP-1.1", 330, 9},
  };
  st.currentPart = 1;
  st.currentStudy = 1;
  st.partDetail[10] = "80";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.bytes) + " bytes");
    writeData(c.file, blanks(static_cast<std::size_t>(c.bytes)));
    long n = -1;
    if (std::string(c.file) == "PA-LIB") {
      openPartDirectory(st);
      n = directoryEntryCount(st);
    } else if (std::string(c.file) == "PAP-1") {
      countStudies(st);
      EXPECT_EQ(st.studyDirectoryBase, 50);
      n = st.studyCount;
    } else {
      openStudyFile(st);
      n = studySampleCount(st);
    }
    EXPECT_EQ(n, c.expected);
  }
}

TEST_F(RecordFilesTest, StudyDirectoryBaseFollowsTheReservedCount) {
  // No part file is written here; the base comes from the reserved count in memory. An empty count
  // acts as 0, and 30 gives 10 + 15 = 25 although validatePart would refuse it.
  const std::pair<const char*, int> cases[] = {{"0", 10}, {"20", 20}, {"40", 30}, {"80", 50}, {"", 10}, {"30", 25}};
  st.currentPart = 1;
  for (auto [reserved, base] : cases) {
    st.partDetail[10] = reserved;
    countStudies(st);
    EXPECT_EQ(st.studyDirectoryBase, base) << reserved;
  }
}

TEST_F(RecordFilesTest, CategoryAmountsReadAndWrite) {
  st.currentPart = 3;
  st.currentStudy = 2;
  st.partDetail[10] = "20";
  st.categoryNames[0] = "3";
  // With 20 reserved a record holds 20 amounts of 6 bytes, 120 in all. The 18 blanks are amounts 1
  // to 3, which lie within the count in use, so they are read as 0; from amount 4 on the bytes
  // come back as stored.
  std::string record1 = blanks(18) + text("4", 6) + text("12", 6) + blanks(6 * 15);
  std::string record2 = text("1", 6) + text("0", 6) + text("X", 6) + text("", 6) + text("7", 6) + blanks(6 * 15);
  writeData("PAC-3.2", record1 + record2);
  openCategoryAmountFile(st);
  EXPECT_EQ(st.categoryAmountRecordCount, 2);

  readCategoryAmounts(st, 1);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(st.categoryAmounts[c], "0     ") << c;
  EXPECT_EQ(st.categoryAmounts[4], "4     ");
  EXPECT_EQ(st.categoryAmounts[5], "12    ");
  for (int c = 6; c <= 20; ++c) EXPECT_EQ(st.categoryAmounts[c], blanks(6)) << c;

  readCategoryAmounts(st, 2);
  EXPECT_EQ(st.categoryAmounts[1], "1     ");
  EXPECT_EQ(st.categoryAmounts[2], "0     ");
  EXPECT_EQ(st.categoryAmounts[3], "0     ");   // not a number: value 0
  EXPECT_EQ(st.categoryAmounts[4], blanks(6));  // beyond the count in use: raw

  // Writing cuts or pads each amount to 6 bytes and turns an empty one into blanks, even amount 3,
  // which is within the count in use: 5, 123456, 17 blank amounts and 9 fill the 120 bytes. Record
  // 3 lies one past the end and makes the file longer.
  st.categoryAmounts.fill("");
  st.categoryAmounts[1] = "5";
  st.categoryAmounts[2] = "1234567";
  st.categoryAmounts[20] = "9";
  writeCategoryAmounts(st, 2);
  writeBlankCategoryAmounts(st, 3);
  closeStudyHandle(st);
  EXPECT_EQ(dataFile("PAC-3.2"), record1 + text("5", 6) + "123456" + blanks(6 * 17) + text("9", 6) + blanks(120));
}

TEST_F(RecordFilesTest, SamplesAndStudyCommentsReadAndWrite) {
  st.currentPart = 12;
  st.currentStudy = 7;
  // The two comment records come first, so sample 1 is record 3 of the file and sample 2, written
  // below, becomes record 4.
  writeData("PAP-12.7", commentRecord("LINE 1") + commentRecord("") + sampleRecord("N", "03-04-2026", "125", "3"));
  openStudyFile(st);
  EXPECT_EQ(studySampleCount(st), 1);
  SampleRecord s = readSample(st, 1);
  EXPECT_EQ(s.deleteMark, "N");
  EXPECT_EQ(s.sampleDate, "03-04-2026");
  EXPECT_EQ(s.sampleSize, "125   ");
  EXPECT_EQ(s.defectiveCount, "3     ");
  EXPECT_EQ(readStudyComment(st, 1), text("LINE 1", 30));
  writeSample(st, 2, {"Y", "3-5-26", "1234567", "12"});
  // The comment is cut to 30 bytes; five more would run into the mark and date of sample 1.
  writeStudyComment(st, 2, std::string(35, 'C'));
  closeStudyHandle(st);
  EXPECT_EQ(dataFile("PAP-12.7"), commentRecord("LINE 1") + std::string(30, 'C') +
                                      sampleRecord("N", "03-04-2026", "125", "3") + "Y3-5-26    12345612    " +
                                      blanks(7));
}

}  // namespace
}  // namespace defchart::testing

namespace defchart::testing {
namespace {

TEST_F(RecordFilesTest, WritesBeyondTheBoundsOfTheLayoutsAreRefused) {
  std::vector<int> errors;
  // Resume lets the program go on after the refused write, so the case returns and the files can
  // be compared.
  rt::installErrorHandler(rt, [&](rt::Runtime&, int number, int) {
    errors.push_back(number);
    return rt::ErrorAction::Resume;
  });
  writeData("PA-LIB", directoryRecord("Y", "AX-1", "BRACKET"));
  PartFileContent p;
  p.reserved = 20;
  writeData("PAP-1", partFileBytes(p));
  writeData("PAP-1.1", commentRecord("") + commentRecord(""));
  // The files the cases open exist beforehand, so opening one adds no name to the set taken below.
  writeData("PAC-1.1", "");
  st.partDetail[10] = "20";
  const auto before = dataFiles();
  const std::string partBytes = dataFile("PAP-1");

  struct Case {
    const char* name;
    std::function<void()> write;
  };
  // Parts and studies are tried at 0 as well as above their top number; samples and amounts are
  // tried one past mostSamples.
  const Case cases[] = {
      {"part 10000",
       [&] {
         st.currentPart = 10000;
         openPartDirectory(st);
         writeDirectoryEntry(st, {"Y", "X", "Y"});
       }},
      {"part 0",
       [&] {
         st.currentPart = 0;
         openPartDirectory(st);
         writeDirectoryEntry(st, {"Y", "X", "Y"});
       }},
      {"study 1000",
       [&] {
         st.currentPart = 1;
         countStudies(st);
         writeStudyEntry(st, st.studyDirectoryBase + 1000, {"Y", "x"});
       }},
      {"study 0",
       [&] {
         st.currentPart = 1;
         countStudies(st);
         // With 20 reserved the base is 20, so study 0 would be record 20, which holds names 19
         // and 20; the write would replace them with a study entry.
         writeStudyEntry(st, st.studyDirectoryBase, {"Y", "x"});
       }},
      {"sample beyond the counts",
       [&] {
         st.currentPart = 1;
         st.currentStudy = 1;
         openStudyFile(st);
         writeSample(st, mostSamples + 1, {"N", "", "1", "0"});
       }},
      {"amounts beyond the counts",
       [&] {
         st.currentPart = 1;
         st.currentStudy = 1;
         openCategoryAmountFile(st);
         writeCategoryAmounts(st, mostSamples + 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    c.write();
    rt::closeAllFiles(rt);
    // A single error shows that opening and counting went through and just the write was refused.
    EXPECT_EQ(errors, std::vector<int>{rt::err::badRecordNumber});
    EXPECT_EQ(dataFiles(), before);
    EXPECT_EQ(dataFile("PA-LIB"), directoryRecord("Y", "AX-1", "BRACKET"));
    EXPECT_EQ(dataFile("PAP-1"), partBytes);
    EXPECT_EQ(dataFile("PAP-1.1"), commentRecord("") + commentRecord(""));
    EXPECT_EQ(dataFile("PAC-1.1"), "");
  }
}

}  // namespace
}  // namespace defchart::testing
