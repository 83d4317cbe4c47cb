// The category amounts of a stored sample.
#include "defchart/data/category_amounts.h"

#include <gtest/gtest.h>

#include "tests/defchart/studies/studies_fixture.h"

namespace defchart::testing {
namespace {

// Joins amounts as they are stored, each padded with blanks to six characters: 4 and 0 become a
// 12-byte string with the digits at bytes 0 and 6.
std::string amountFields(const std::vector<std::string>& amounts) {
  std::string s;
  for (const auto& a : amounts) s += text(a, 6);
  return s;
}

// Sets up a study on disk and drives the amounts screen over it. Call setUpStudy before amountsOf,
// which needs the part, the study and the amounts file. The records of samples 1 and 3 are kept so
// that a test can show that saving sample 2 leaves its neighbours alone.
class CategoryAmountsTest : public StudiesTest {
 protected:
  // Study 1 of a part with `reserved` categories, `used` in use; sample 2
  // has `defective` defectives; the amount records of samples 1 to 3 are
  // "1" in every field, then blanks, then "9" in every field.
  void setUpStudy(int reserved, int used, const std::string& defective) {
    partOnDisk(reserved, used, studyEntries(1));
    studyFile(1, "S",
              sampleRecord("N", today, "100", "4") + sampleRecord("N", today, "100", defective) +
                  sampleRecord("N", today, "100", "0"));
    auto n = static_cast<std::size_t>(reserved);
    std::string ones, nines;
    for (std::size_t c = 0; c < n; ++c) {
      ones += text("1", 6);
      nines += text("9", 6);
    }
    record1 = ones;
    record3 = nines;
    // A record takes six bytes per reserved category, used or not. With 20 categories that is 120
    // bytes, so sample 2 starts at byte 120; an error in the offset would hit the 1s or the 9s.
    writeData("PAC-1.1", record1 + blanks(6 * n) + record3);
    current(1, "S");
  }
  std::string record1, record3;
  rt::RunOutcome amountsOf(long s, std::string_view script) {
    return run(script, [&] { openCategoryAmountsScreen(st, s); });
  }
  std::string amounts() const { return dataFile("PAC-1.1"); }
};

TEST_F(CategoryAmountsTest, ShowsTheCategoriesOfAPageWithUsedOnesAtLeastZero) {
  setUpStudy(20, 3, "3");
  // With no keys the screen is drawn and then waits, which ends the script. In these tests
  // scriptEnded therefore means that the screen is still open, and false means that it was left.
  EXPECT_TRUE(amountsOf(2, "").scriptEnded);
  EXPECT_EQ(st.screenCode, 4);
  EXPECT_EQ(screenText(2, 2, 35), "CATEGORY ENTRIES FOR SAMPLE #:  2  ");
  EXPECT_EQ(screenText(2, 43, 36), "CATEGORIES USED: 3    RESERVED:  20 ");
  EXPECT_EQ(cell(2, 2).fg, 10);
  EXPECT_EQ(cell(2, 2).bg, 0);
  EXPECT_EQ(cell(2, 78).fg, 10);
  EXPECT_EQ(screenText(4, 20, 24), "Enter at Least 3 Defects");
  EXPECT_EQ(cell(4, 20).fg, 15);
  EXPECT_EQ(cell(4, 20).bg, 9);
  // Odd categories on the left, even ones on the right.
  EXPECT_EQ(screenText(5, 2, 66), " 1:CAT 1          : 0     " + blanks(14) + " 2:CAT 2          : 0     ");
  // The stored record is blank, so the 0 for category 3 comes from the screen. Category 4 is
  // reserved but not in use and stays blank.
  EXPECT_EQ(screenText(6, 2, 66), " 3:CAT 3          : 0     " + blanks(14) + " 4:CAT 4          :       ");
  // Two categories share a row, so category 20 is on row 5 + 19 / 2 = 14, in the right-hand
  // column.
  EXPECT_EQ(screenText(14, 42, 26), "20:CAT 20         :       ");
  EXPECT_EQ(screenText(17, 2, 8), "PART #: ");
  EXPECT_EQ(rt.screen.row, 5);
  EXPECT_EQ(rt.screen.col, 22);

  // Defectives of more digits get as many digit positions.
  setUpStudy(20, 3, "125");
  EXPECT_TRUE(amountsOf(2, "").scriptEnded);
  EXPECT_EQ(screenText(4, 20, 26), "Enter at Least 125 Defects");
}

TEST_F(CategoryAmountsTest, AcceptsAmountsThatAddUpToTheNumberDefective) {
  struct Case {
    int used;
    std::string defective, keys;
    std::vector<std::string> saved;  // empty: refused
  };
  // The sum has to reach the number defective but may exceed it: for 5, 2 + 2 is refused, while 2
  // + 3 and 4 + 4 are saved. An amount needs a digit before its point and may not be negative.
  // Eleven Enters lead from field 1 to field 12, a used category that may not be blank; twelve
  // lead to field 13, which is not in use but still takes an amount.
  const Case cases[] = {
      {2, "5", "2{ENTER}2{F5}", {}},
      {2, "5", "2{ENTER}3{F5}", {"2", "3"}},
      {2, "5", "4{ENTER}4{F5}", {"4", "4"}},
      {2, "0", "{F5}", {"0", "0"}},
      {2, "0", "0.5{F5}", {"0.5", "0"}},
      {2, "0", ".5{F5}", {}},
      {2, "0", "-1{F5}", {}},
      {12, "0", "{F5}", std::vector<std::string>(12, "0")},  // category 13 stays blank
      {12, "0", repeat("{ENTER}", 11) + "{DEL}{F5}", {}},    // category 12 left blank
      {12, "0", repeat("{ENTER}", 12) + "3{F5}", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.used) + " used, " + c.defective + " defective: " + c.keys);
    setUpStudy(20, c.used, c.defective);
    std::string before = amounts();
    auto outcome = amountsOf(2, c.keys);
    if (c.saved.empty()) {
      // After a refusal the screen stays open for correction and the file is untouched.
      EXPECT_TRUE(outcome.scriptEnded);
      EXPECT_EQ(modeWord(), "INVALID DATA ");
      EXPECT_EQ(amounts(), before);
    } else {
      EXPECT_FALSE(outcome.scriptEnded);
      // Padding the joined amounts to 120 bytes stands for the categories that must be stored as
      // blanks.
      EXPECT_EQ(amounts(), record1 + text(amountFields(c.saved), 120) + record3);
      EXPECT_EQ(row(2, 1, 80), blanks(80));  // cleared on the way out
    }
  }
}

TEST_F(CategoryAmountsTest, PagesThroughTheReservedCategories) {
  struct Case {
    int reserved;
    std::string keys;
    int firstOnPage;
    bool turned;
  };
  // At 20 categories a page, 80 make four pages starting at 1, 21, 41 and 61. A fourth PgDn stays
  // on the last page and is not remembered, so one PgUp then gives 41.
  const Case cases[] = {
      {80, "", 1, false},
      {80, "{PGDN}", 21, true},
      {80, "{PGDN}{PGDN}", 41, true},
      {80, repeat("{PGDN}", 3), 61, true},
      {80, repeat("{PGDN}", 4), 61, true},
      {80, repeat("{PGDN}", 4) + "{PGUP}", 41, true},
      {80, "{PGUP}", 1, false},
      {40, repeat("{PGDN}", 2), 21, true},
      {20, "{PGDN}", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.reserved) + ": " + c.keys);
    setUpStudy(c.reserved, 5, "0");
    // From field 2 (category 2, on the right of row 5).
    EXPECT_TRUE(amountsOf(2, "{ENTER}" + c.keys).scriptEnded);
    // Builds the label as the screen shows it, with a blank before a one-digit number and padding
    // to 18 characters.
    auto label = [](int n) {
      std::string d = std::to_string(n);
      return text((d.size() < 2 ? " " : "") + d + ":CAT " + d, 18);
    };
    EXPECT_EQ(screenText(5, 2, 18), label(c.firstOnPage));
    EXPECT_EQ(screenText(5, 42, 18), label(c.firstOnPage + 1));
    EXPECT_EQ(st.categoryPage, (c.firstOnPage - 1) / 20 + 1);
    // A page turn puts the cursor on the page's first field.
    EXPECT_EQ(rt.screen.row, 5);
    EXPECT_EQ(rt.screen.col, c.turned ? 22 : 62);
  }
}

TEST_F(CategoryAmountsTest, SavesTheAmountsOfEveryPage) {
  setUpStudy(80, 62, "15");
  // Three PgDn reach the page starting at 61 and Enter moves to 62. The 7 and the 8 make the
  // required 15 only if amounts from different pages are added together. Categories 63 to 80 are
  // saved as blanks.
  EXPECT_FALSE(amountsOf(2, "7" + repeat("{PGDN}", 3) + "{ENTER}8{F5}").scriptEnded);
  std::vector<std::string> saved(62, "0");
  saved[0] = "7";
  saved[61] = "8";
  EXPECT_EQ(amounts(), record1 + text(amountFields(saved), 480) + record3);
}

TEST_F(CategoryAmountsTest, EscLeavesTheStoredRecordAsItWas) {
  setUpStudy(20, 3, "0");
  std::string before = amounts();
  // Sample 1 has stored amounts of 1. The page turn comes before Esc to show that turning a page
  // writes nothing either.
  EXPECT_FALSE(amountsOf(1, "5{ENTER}6{PGDN}{ESC}").scriptEnded);
  EXPECT_EQ(amounts(), before);
  EXPECT_EQ(row(2, 1, 80), blanks(80));
  // The stored amounts are what the screen shows next time.
  EXPECT_TRUE(amountsOf(1, "").scriptEnded);
  EXPECT_EQ(screenText(5, 22, 6), "1     ");
}

TEST_F(CategoryAmountsTest, AMissingOrShortFileReadsBlankAndIsExtendedOnSave) {
  struct Case {
    std::string before;
    long sample;
  };
  const std::string one = text("1", 120);
  // An empty string here stands for no file at all. The others hold only sample 1, so sample 2
  // would follow directly and sample 3 leaves a gap.
  const Case cases[] = {{"", 3}, {one, 3}, {one, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before.size()) + " bytes, sample " + std::to_string(c.sample));
    setUpStudy(20, 2, "0");
    // setUpStudy has written three full records, which have to go before the shorter file is put
    // in place.
    std::filesystem::remove(data / "PAC-1.1");
    if (!c.before.empty()) writeData("PAC-1.1", c.before);
    EXPECT_TRUE(amountsOf(c.sample, "").scriptEnded);
    EXPECT_EQ(screenText(5, 22, 6), "0     ");
    EXPECT_EQ(screenText(5, 62, 6), "0     ");
    EXPECT_EQ(screenText(6, 22, 6), "      ");
    EXPECT_FALSE(amountsOf(c.sample, "4{F5}").scriptEnded);
    // Saving fills what is missing before the sample with blanks. With no file and sample 3, two
    // blank records come first and the file ends up 360 bytes long; with one record and sample 2
    // it is 240 bytes and the loop adds nothing.
    std::string expected = text(c.before, 120);
    for (long k = 2; k < c.sample; ++k) expected += blanks(120);
    expected += text(amountFields({"4", "0"}), 120);
    EXPECT_EQ(amounts(), expected);
  }
}

}  // namespace
}  // namespace defchart::testing
