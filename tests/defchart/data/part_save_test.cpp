// Saving a part: the files it writes, byte for byte.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "defchart/data/part_directory.h"
#include "defchart/data/part_screens.h"
#include "defchart/data/record_files.h"
#include "runtime/errors.h"
#include "support/unprivileged.h"
#include "tests/defchart/data/records.h"

namespace defchart::testing {
namespace {

// Saves a part from the state st and compares the resulting files with bytes put together from the
// record layouts. Memory is filled either by typePart or by loadPart from files the test has
// written; save then runs savePart under a key script, and the tests check the directory, the part
// and study files and the fields of st. The script must hold F10 where a save is refused, because
// a refusal waits for that key and otherwise uses up the script, which scriptEnded reports.
class PartSaveTest : public DataFilesTest {
 protected:
  // A part typed in: number, description, title field 1, comment, counts and names.
  void typePart(const std::string& reserved, const std::string& used, const std::vector<std::string>& names) {
    st.partDetail[1] = "AX-1";
    st.partDetail[2] = "BRACKET";
    st.partDetail[3] = "COLOUR";
    st.partDetail[4] = "RED";
    st.partDetail[9] = "NOTE";
    st.partDetail[10] = reserved;
    st.categoryNames[0] = used;
    for (std::size_t i = 0; i < names.size(); ++i) st.categoryNames[i + 1] = names[i];
  }
  // Gives the file image of what typePart enters, so a text changed in one has to change in the
  // other. The studies stay empty, and a test that expects a first study adds its entry before
  // calling partFileBytes.
  PartFileContent typedContent(int used, int reserved, std::vector<std::string> names) const {
    PartFileContent p;
    p.used = used;
    p.reserved = reserved;
    p.titles[0][0] = "COLOUR";
    p.titles[0][1] = "RED";
    p.comment = "NOTE";
    p.names = std::move(names);
    return p;
  }
  rt::RunOutcome save(std::string_view script = "") {
    return run(script, [&] { savePart(st); });
  }
};

std::vector<std::string> namesUpTo(int n) {
  std::vector<std::string> v;
  for (int c = 1; c <= n; ++c) v.push_back("NAME " + std::to_string(c));
  return v;
}

TEST_F(PartSaveTest, ANewPartWritesItsEntryRecordsAndFirstStudy) {
  struct Case {
    int reserved;
    int used;
    std::string existingDirectory;  // PA-LIB before the save ("" none)
    int expectedNumber;
  };
  // A new part gets the number after the entries the directory already holds: 1 without a
  // directory, 3 after two. The last case has entry 2 marked deleted and still expects 3, so a
  // plain save does not take over a deleted entry.
  const Case cases[] = {
      {0, 0, "", 1},
      {20, 5, directoryOf(2), 3},
      {80, 80, directoryOf(2, {2}), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("reserved " + std::to_string(c.reserved));
    // Each case starts without files; a PA-LIB left by the case before would raise the number the
    // new part gets.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    if (!c.existingDirectory.empty()) writeData("PA-LIB", c.existingDirectory);
    st.resetVariables();
    useDataPath();
    typePart(std::to_string(c.reserved), std::to_string(c.used), namesUpTo(c.used));
    if (c.reserved < 80) st.categoryNames[80] = "NOT SAVED";  // names past R are not written
    st.unsavedChanges = 1;

    EXPECT_FALSE(save().scriptEnded);

    std::string part = "PAP-" + std::to_string(c.expectedNumber);
    EXPECT_EQ(dataFile("PA-LIB"), c.existingDirectory + directoryRecord("Y", "AX-1", "BRACKET"));
    PartFileContent expected = typedContent(c.used, c.reserved, namesUpTo(c.used));
    expected.studies = {studyEntryRecord("Y", "12-22-2026")};
    std::string bytes = dataFile(part);
    EXPECT_EQ(bytes, partFileBytes(expected));
    // The first study entry follows the part's records: 11, 21 or 51.
    EXPECT_EQ(bytes.size() / 30, static_cast<std::size_t>(10 + c.reserved / 2 + 1));
    // Two blank comment records of 30 bytes and no sample make up a new study file.
    EXPECT_EQ(dataFile(part + ".1"), blanks(60));
    EXPECT_FALSE(dataFileExists("PAC-" + std::to_string(c.expectedNumber) + ".1"));
    EXPECT_EQ(st.currentPart, c.expectedNumber);
    EXPECT_EQ(st.partInMemory, 1);
    EXPECT_EQ(st.unsavedChanges, 0);
    EXPECT_EQ(st.currentStudy, 1);
    EXPECT_EQ(st.studyInMemory, 1);
    EXPECT_EQ(st.studyNumberText, "1");
  }
}

TEST_F(PartSaveTest, SavingAgainLeavesTheStudyDirectoryAlone) {
  PartFileContent p = typedContent(2, 20, {"DENT", "BURR"});
  p.studies = {studyEntryRecord("Y", "01-05-2026"), studyEntryRecord("D", ""), studyEntryRecord("Y", "03-07-2026")};
  std::string study3 = commentRecord("THIRD") + commentRecord("") + sampleRecord("N", "03-07-2026", "20", "1");
  writeData("PA-LIB", directoryOf(2));
  writeData("PAP-2", partFileBytes(p));
  writeData("PAP-2.3", study3);
  loadPart(st, 2);
  ASSERT_EQ(st.currentStudy, 3);
  st.partDetail[2] = "NEW DESCRIPTION";
  st.categoryNames[0] = "3";
  st.categoryNames[3] = "CRACK";

  EXPECT_FALSE(save().scriptEnded);

  EXPECT_EQ(dataFile("PA-LIB"), directoryRecord("Y", "P1", "DESC 1") + directoryRecord("Y", "P2", "NEW DESCRIPTION"));
  // Starting from p keeps the three study entries in the expected bytes: the save may change the
  // counts and the names but must not add a study or touch the deleted one.
  PartFileContent expected = p;
  expected.used = 3;
  expected.names = {"DENT", "BURR", "CRACK"};
  EXPECT_EQ(dataFile("PAP-2"), partFileBytes(expected));
  EXPECT_EQ(dataFile("PAP-2.3"), study3);
  EXPECT_FALSE(dataFileExists("PAP-2.4"));
  EXPECT_EQ(st.currentPart, 2);
  EXPECT_EQ(st.currentStudy, 3);
}

TEST_F(PartSaveTest, ADeletedEntryIsFilledAgainByRetrievingAndSavingIt) {
  writeData("PA-LIB", directoryOf(3, {2}));
  writeData("PAP-1", partFileBytes({}));
  // The texts go in before loadPart, which blanks number and description for a deleted entry and
  // leaves the others; those are what the later save writes.
  typePart("20", "1", {"LEFT FROM PART"});
  loadPart(st, 2);
  EXPECT_EQ(st.partFromEmptyEntry, 1);
  EXPECT_EQ(st.partDetail[1], blanks(15));
  EXPECT_EQ(st.partDetail[3], "COLOUR");  // the rest of memory stays
  // Saved straight away it is refused: its part number is blank.
  EXPECT_FALSE(save("{F10}").scriptEnded);
  EXPECT_EQ(dataFile("PA-LIB"), directoryOf(3, {2}));

  // Shown on the part detail page it becomes a new part.
  EXPECT_FALSE(run("", [&] { drawPartPage(st); }).scriptEnded);
  EXPECT_EQ(st.partInMemory, 0);
  // Only the number is typed. The description stays blank from the load, and the save goes back
  // into entry 2 instead of adding entry 4.
  st.partDetail[1] = "FILLED";
  EXPECT_FALSE(save().scriptEnded);

  EXPECT_EQ(dataFile("PA-LIB"), directoryRecord("Y", "P1", "DESC 1") + directoryRecord("Y", "FILLED", "") +
                                    directoryRecord("Y", "P3", "DESC 3"));
  PartFileContent expected = typedContent(1, 20, {"LEFT FROM PART"});
  expected.studies = {studyEntryRecord("Y", "12-22-2026")};
  EXPECT_EQ(dataFile("PAP-2"), partFileBytes(expected));
  EXPECT_EQ(dataFile("PAP-2.1"), blanks(60));
  EXPECT_EQ(st.currentPart, 2);
  EXPECT_EQ(st.partFromEmptyEntry, 0);
  EXPECT_EQ(st.partInMemory, 1);
}

TEST_F(PartSaveTest, TheCheckRefusesWhatCannotBeSaved) {
  struct Case {
    const char* number;
    const char* used;
    const char* reserved;
    bool valid;
  };
  // Reserved has to be 0, 20, 40 or 80, and used has to lie between 0 and reserved: 20 of 20
  // passes, 25 of 20 and 81 of 80 do not. An empty used count passes like 0, while a part number
  // of blanks is refused like an empty one.
  const Case cases[] = {
      {"AX-1", "0", "0", true},    {"AX-1", "20", "20", true},  {"AX-1", "5", "80", true},
      {"AX-1", "", "40", true},    {"", "0", "0", false},       {"               ", "0", "0", false},
      {"AX-1", "0", "30", false},  {"AX-1", "25", "20", false}, {"AX-1", "-1", "20", false},
      {"AX-1", "0", "100", false}, {"AX-1", "81", "80", false}, {"AX-1", "0", "-20", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.number + "' used " + c.used + " reserved " + c.reserved);
    st.partDetail[1] = c.number;
    st.categoryNames[0] = c.used;
    st.partDetail[10] = c.reserved;
    EXPECT_EQ(validatePart(st), c.valid);
  }

  // A refused save shows why, waits for F10 and writes nothing.
  st.partDetail[1] = "AX-1";
  st.categoryNames[0] = "25";
  st.partDetail[10] = "20";
  // Neither x nor Esc ends the wait, so the script runs out with the message still on the screen
  // for the row checks below.
  EXPECT_TRUE(save("x{ESC}").scriptEnded);
  EXPECT_EQ(row(18, 3, 43), "Invalid Data in Part Detail/Category Names.");
  EXPECT_EQ(row(19, 3, 37), "Correct Before File Save or Reports. ");
  EXPECT_EQ(row(20, 3, 17), "<F10> to Continue");
  EXPECT_FALSE(save("{F10}").scriptEnded);
  EXPECT_TRUE(dataFiles().empty());
}

TEST_F(PartSaveTest, TheDirectoryHoldsPartsUpTo9999) {
  typePart("0", "0", {});
  st.currentPart = 12;
  // The next number comes from the file length, so blank entries will do: 9999 * 40 bytes is a
  // full directory, and 9998 * 40 further down leaves room for number 9999.
  writeData("PA-LIB", blanks(9999 * 40));
  EXPECT_TRUE(save("x").scriptEnded);  // waits for F10
  EXPECT_EQ(row(18, 3, 40), "No more parts can be added to directory.");
  EXPECT_FALSE(save("{F10}").scriptEnded);
  EXPECT_EQ(dataFile("PA-LIB").size(), 9999u * 40);
  EXPECT_EQ(dataFiles(), std::set<std::string>{"PA-LIB"});
  EXPECT_EQ(st.currentPart, 12);
  EXPECT_EQ(st.partInMemory, 0);

  writeData("PA-LIB", blanks(9998 * 40));
  EXPECT_FALSE(save().scriptEnded);
  EXPECT_EQ(st.currentPart, 9999);
  EXPECT_TRUE(dataFileExists("PAP-9999"));
  EXPECT_TRUE(dataFileExists("PAP-9999.1"));
}

// A write-protected directory file: the handler is told the error and the
// step, and its retry writes the failed record once; the save goes on.
TEST_F(PartSaveTest, ARetryRepeatsTheFailedWrite) {
  typePart("0", "0", {});
  writeData("PA-LIB", directoryOf(1));
  qc::testing::handOverTree(work);
  std::vector<std::pair<int, int>> errors;
  // Write permission comes back before Retry is returned; otherwise the repeated write would meet
  // the same error again.
  rt::installErrorHandler(rt, [&](rt::Runtime&, int number, int location) {
    errors.emplace_back(number, location);
    std::filesystem::permissions(data / "PA-LIB",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return rt::ErrorAction::Retry;
  });
  {
    // Permission bits do not stop a privileged user, so the save runs unprivileged, and the block
    // ends that before the checks.
    qc::testing::ScopedUnprivileged unprivileged;
    std::filesystem::permissions(data / "PA-LIB", std::filesystem::perms::owner_read);
    EXPECT_FALSE(save().scriptEnded);
  }
  // One entry means the first retry succeeded and no later step failed.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].first, rt::err::permissionDenied);
  EXPECT_NE(errors[0].second, 0);
  EXPECT_EQ(dataFile("PA-LIB"), directoryOf(1) + directoryRecord("Y", "AX-1", "BRACKET"));
  PartFileContent expected = typedContent(0, 0, {});
  expected.studies = {studyEntryRecord("Y", "12-22-2026")};
  EXPECT_EQ(dataFile("PAP-2"), partFileBytes(expected));
  EXPECT_EQ(st.currentPart, 2);
}

}  // namespace
}  // namespace defchart::testing
