// A part typed on the part screens, saved, cleared and retrieved through the
// option menu.
#include <gtest/gtest.h>

#include "defchart/shell/option_menu.h"
#include "tests/defchart/data/records.h"

namespace defchart::testing {
namespace {

class PartRoundTripTest : public DataFilesTest {};

TEST_F(PartRoundTripTest, TypedSavedClearedAndRetrieved) {
  std::string script =
      "{F1}ax-1{ENTER}bracket{ENTER}colour{ENTER}red{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}note{ENTER}20{PGDN}"
      "2{ENTER}dent{ENTER}burr{ESC}"
      "{F5}{F9}Y{F4}1{ENTER}{F2}";
  EXPECT_TRUE(run(script, [&] { runOptionMenu(st); }).scriptEnded);
  EXPECT_EQ(keysLeft(), 0u);

  EXPECT_EQ(dataFile("PA-LIB"), directoryRecord("Y", "AX-1", "BRACKET"));
  PartFileContent p = partWith(2, 20, {"DENT", "BURR"}, {studyEntryRecord("Y", "12-22-2026")});
  p.titles[0][0] = "COLOUR";
  p.titles[0][1] = "RED";
  p.comment = "NOTE";
  EXPECT_EQ(dataFile("PAP-1"), partFileBytes(p));
  EXPECT_EQ(dataFile("PAP-1.1"), blanks(60));

  // Back in memory as stored, and shown on the first category page.
  EXPECT_EQ(st.currentPart, 1);
  EXPECT_EQ(st.partInMemory, 1);
  EXPECT_EQ(st.partDetail[1], text("AX-1", 15));
  EXPECT_EQ(st.partDetail[4], text("RED", 15));
  EXPECT_EQ(st.partDetail[10], "20");
  EXPECT_EQ(st.categoryNames[0], "2");
  EXPECT_EQ(st.currentStudy, 1);
  EXPECT_EQ(st.page, 2);
  EXPECT_EQ(row(6, 10, 15), "DENT           ");
  EXPECT_EQ(row(6, 50, 15), "BURR           ");
}

}  // namespace
}  // namespace defchart::testing
