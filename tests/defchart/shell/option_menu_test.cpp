// The option menu: its keys, keys typed ahead, and clearing memory.
#include "defchart/shell/option_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/screen.h"
#include "tests/defchart/fixture.h"

namespace defchart::testing {
namespace {

class OptionMenu : public DefchartTest {
 protected:
  void SetUp() override {
    DefchartTest::SetUp();
    st.config.dataPath = data.string();
    st.pathSeparator = "\\";
  }
  // A part, a study and a sample page in memory.
  void fillMemory() {
    // Index 0 of the part details is left out, but the category names are filled from 0 to 80.
    // Every entry gets its own text, so that a test can tell whether a particular one survived.
    for (std::size_t i = 1; i <= 10; ++i) st.partDetail[i] = "D" + std::to_string(i);
    for (std::size_t i = 0; i <= 80; ++i) st.categoryNames[i] = "N" + std::to_string(i);
    st.partInMemory = 1;
    st.currentPart = 7;
    st.studyComments[1] = "FIRST";
    st.studyComments[2] = "SECOND";
    st.currentStudy = 3;
    st.studyInMemory = 1;
    st.studyNumberText = "3";
    st.sampleMode = 1;
    st.unsavedChanges = 1;
  }
  // Handles a single menu key and returns what readMenuKey reported. The script must also hold the
  // keys for whatever that key opens, as the x in "{F8}x"; otherwise it runs out and the check
  // fails.
  bool readOneKey(const std::string& script, rt::Key& key) {
    bool handled = false;
    auto out = run(script, [&] { handled = readMenuKey(st, key); });
    EXPECT_FALSE(out.scriptEnded) << script;
    return handled;
  }
};

// A key that is not handled is left to the caller, which finds the choice in the state: F1 and F2
// set the page to 1 or 2, and Esc sets leaveMenu.
struct MenuKeyCase {
  std::string script;
  bool handled;
  int page;        // st.page afterwards (5 before)
  int screenCode;  // afterwards (3 before)
  bool leave;
};

TEST_F(OptionMenu, KeysItHandlesAndKeysItReports) {
  const std::vector<MenuKeyCase> cases = {
      {"{F1}", false, 1, 3, false},   {"{F2}", false, 2, 3, false}, {"{ESC}", false, 5, 3, true},
      {"{F8}x", true, 5, 1, false},   {"{F10}", true, 5, 3, false}, {"a", true, 5, 3, false},
      {"{ENTER}", true, 5, 3, false},
  };
  for (const MenuKeyCase& c : cases) {
    SCOPED_TRACE(c.script);
    // The values 5 and 3 are not results of any key in the list, so a changed field can be told
    // from an untouched one.
    st.page = 5;
    st.screenCode = 3;
    st.leaveMenu = false;
    rt::Key key;
    EXPECT_EQ(readOneKey(c.script, key), c.handled);
    EXPECT_EQ(st.page, c.page);
    EXPECT_EQ(st.screenCode, c.screenCode);
    EXPECT_EQ(st.leaveMenu, c.leave);
  }
}

struct OpenCase {
  std::string key;
  int row, column;
  std::string text;  // what the screen opened by the key shows
};

TEST_F(OptionMenu, FunctionKeysOpenTheirScreens) {
  const std::vector<OpenCase> cases = {
      {"{F3}", 17, 10, "No Part in Memory. Any Key to Continue"},     {"{F4}", 2, 65, "RETRIEVE    "},
      {"{F5}", 18, 3, "Invalid Data in Part Detail/Category Names."}, {"{F6}", 2, 65, "DELETE      "},
      {"{F7}", 17, 14, "No Part in Memory. Any Key to Continue"},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.key);
    std::string shown;
    // The screen is read at the moment x is taken, while the opened screen or message still
    // stands. The outcome of the run is not checked, since only that moment counts here.
    whenKeyTaken("x", [&] { shown = row(c.row, c.column, static_cast<int>(c.text.size())); });
    run(c.key + "x", [&] {
      rt::Key key;
      readMenuKey(st, key);
    });
    EXPECT_EQ(shown, c.text);
  }
}

TEST_F(OptionMenu, StudiesAndReportsLeaveScreenCodeOne) {
  for (const char* script : {"{F7}x", "{F8}x"}) {
    SCOPED_TRACE(script);
    // Starts at 4 so that the 1 found afterwards must have been written by the key.
    st.screenCode = 4;
    rt::Key key;
    EXPECT_TRUE(readOneKey(script, key));
    EXPECT_EQ(st.screenCode, 1);
  }
}

// The double brackets mark keys that are already waiting when the menu reads. After N the menu
// then goes straight on to x, and the question is still in row 15. Without them the menu is drawn
// again first, and the same 33 cells are blank.
TEST_F(OptionMenu, KeysTypedAheadActWithoutARedraw) {
  struct Case {
    const char* script;
    std::string row15;  // when x is taken
  };
  const std::vector<Case> cases = {
      {"[[{F9}Nx]]", "Data Will Be Cleared From Memory."},
      {"{F9}Nx", std::string(33, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string shown;
    whenKeyTaken("x", [&] { shown = row(15, 15, 33); });
    run(c.script, [&] {
      rt::Key key;
      // x is handled too, so the loop goes on until the script runs out, and that ends the run.
      while (readMenuKey(st, key)) {
      }
    });
    EXPECT_EQ(shown, c.row15);
  }
}

TEST_F(OptionMenu, ClearMemoryAsksAndNLeavesEverything) {
  fillMemory();
  std::string question, confirm;
  whenKeyTaken("N", [&] {
    question = row(15, 15, 33);
    confirm = row(16, 15, 21);
  });
  rt::Key key;
  // x and Esc are no answers to the question: both are taken and ignored, and only N closes it.
  EXPECT_TRUE(readOneKey("{F9}x{ESC}N", key));
  EXPECT_EQ(question, "Data Will Be Cleared From Memory.");
  EXPECT_EQ(confirm, "Confirm  Y(Yes)/N(No)");
  EXPECT_EQ(keysLeft(), 0u);
  EXPECT_EQ(st.partDetail[1], "D1");
  EXPECT_EQ(st.categoryNames[80], "N80");
  EXPECT_EQ(st.partInMemory, 1);
  EXPECT_EQ(st.currentStudy, 3);
  EXPECT_EQ(st.studyInMemory, 1);
  EXPECT_EQ(st.sampleMode, 1);
}

TEST_F(OptionMenu, ClearMemoryYesEmptiesThePartStudyAndAllCategoryNames) {
  fillMemory();
  rt::Key key;
  // The lower-case y counts as a yes, and no further key is needed.
  EXPECT_TRUE(readOneKey("{F9}y", key));
  for (std::size_t i = 1; i <= 10; ++i) EXPECT_EQ(st.partDetail[i], "") << i;
  for (std::size_t i = 0; i <= 80; ++i) EXPECT_EQ(st.categoryNames[i], "") << i;
  EXPECT_EQ(st.partInMemory, 0);
  EXPECT_EQ(st.studyComments[1], "");
  EXPECT_EQ(st.studyComments[2], "");
  EXPECT_EQ(st.currentStudy, 0);
  EXPECT_EQ(st.studyInMemory, 0);
  EXPECT_EQ(st.studyNumberText, "");
  EXPECT_EQ(st.sampleMode, 0);
  EXPECT_EQ(st.currentPart, 7) << "the part number stays";
  EXPECT_EQ(st.unsavedChanges, 1) << "clearing is no save";
}

// The empty script stops the menu at its first wait, so these checks see only what happens on
// entry. Page, field and line start at 4, 6 and 2 to show that each is set back to 1.
TEST_F(OptionMenu, StartsWithAnEmptyPartOnPageOne) {
  fillMemory();
  st.page = 4;
  st.currentField = 6;
  st.currentLine = 2;
  run("", [&] { runOptionMenu(st); });
  EXPECT_EQ(st.partDetail[1], "");
  EXPECT_EQ(st.categoryNames[41], "");
  EXPECT_EQ(st.partInMemory, 0);
  EXPECT_EQ(st.page, 1);
  EXPECT_EQ(st.currentField, 1);
  EXPECT_EQ(st.currentLine, 1);
}

// The category page is read while Esc is taken, before the menu covers it. The second reading
// comes after the run, when the menu has been drawn again and waits for a key.
TEST_F(OptionMenu, F2OpensTheFirstCategoryPageAndEscComesBack) {
  std::string page;
  whenKeyTaken(
      rt::keys::esc, [&] { page = row(4, 2, 16); }, 1);
  run("{F2}{ESC}", [&] { runOptionMenu(st); });
  EXPECT_EQ(page, "# of CATEGORIES:");
  EXPECT_EQ(row(2, 9, 53), "ATTRIBUTE CHARTS/PARETO ANALYSIS          OPTION MENU");
  // Visiting the page is enough to set the mark: no name was typed between F2 and Esc.
  EXPECT_EQ(st.unsavedChanges, 1);
}

}  // namespace
}  // namespace defchart::testing
