// The criteria and report selection screens: what they accept and refuse.
#include "doeview/shell/menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/screen.h"
#include "tests/doeview/shell/fixture.h"

namespace doeview::testing {
namespace {

// Calls the two selection screens directly and checks their text and their answers to keys. An
// accepted choice returns true and stores the number, Esc returns false and stores nothing, and a
// refused one clears the field and waits again. That last outcome shows only as a script that ran
// out. Each table case therefore ends with the key that decides it, and no key may be left over.
class Menus : public DoeviewTest {};

const std::string fill = "\u25A0";  // code 254 as the screen shows it

// The script is played on an experiment with the given replications. For Refused and Left the
// value is 0, the state's starting value.
struct ChoiceCase {
  const char* script;
  int replications;
  enum { Refused, Accepted, Left } result;
  int value;  // when accepted
};

TEST_F(Menus, CriteriaScreenShowsTheChoices) {
  st.block = smallExperiment();
  // With no keys the screen is drawn and the run ends at the first wait, leaving the untouched
  // screen to be read.
  run("", [&] { runCriteriaScreen(st); });
  EXPECT_EQ(row(2, 15, 26), "ANOVA - CRITERIA SELECTION");
  EXPECT_EQ(row(2, 55, 9), "ID: EXP-7");
  // The prompt fills columns 10 to 44 and a blank follows, which puts the one-position field in
  // column 46, where the cursor is expected below.
  EXPECT_EQ(row(8, 10, 37), "Enter Criteria for analysis (1-3): " + std::string(" ") + fill);
  EXPECT_EQ(row(10, 15, 20), "1) Maximize Response");
  EXPECT_EQ(row(11, 15, 20), "2) Minimize Response");
  EXPECT_EQ(row(12, 15, 51), "3) Minimize Variability  (must have 4 replications)");
  EXPECT_EQ(row(22, 15, 10), "<Esc> Exit");
  EXPECT_EQ(rt.screen.row, 8);
  EXPECT_EQ(rt.screen.col, 46);
}

TEST_F(Menus, CriteriaAcceptedAndRefused) {
  // Criterion 3 is tried with 2, 3 and 4 replications, and only 4 lets it through. "2{ESC}" shows
  // that a typed digit is dropped when the screen is left.
  const std::vector<ChoiceCase> cases = {
      {"{ENTER}", 2, ChoiceCase::Refused, 0},  // the fill character reads as 0
      {"0{ENTER}", 2, ChoiceCase::Refused, 0},
      {"4{ENTER}", 4, ChoiceCase::Refused, 0},
      {"-{ENTER}", 2, ChoiceCase::Refused, 0},
      {".{ENTER}", 2, ChoiceCase::Refused, 0},
      {"3{ENTER}", 2, ChoiceCase::Refused, 0},
      {"3{ENTER}", 3, ChoiceCase::Refused, 0},
      {"A{ENTER}", 2, ChoiceCase::Refused, 0},  // a letter does nothing
      {"1{ENTER}", 2, ChoiceCase::Accepted, 1},
      {"2{ENTER}", 1, ChoiceCase::Accepted, 2},
      {"3{ENTER}", 4, ChoiceCase::Accepted, 3},
      {"12{ENTER}", 2, ChoiceCase::Accepted, 2},  // one position: the 2 replaces the 1
      {"a1{ENTER}", 2, ChoiceCase::Accepted, 1},
      {"{F1}{LEFT}{RIGHT}1{ENTER}", 2, ChoiceCase::Accepted, 1},
      {"0{ENTER}3{ENTER}1{ENTER}", 2, ChoiceCase::Accepted, 1},  // offered again each time
      {"{ESC}", 2, ChoiceCase::Left, 0},
      {"2{ESC}", 2, ChoiceCase::Left, 0},
      {"0{ENTER}{ESC}", 2, ChoiceCase::Left, 0},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.script);
    // A new state puts the criterion back to 0, so a value stored by an earlier case cannot hide a
    // failure.
    Doeview s{rt};
    s.block = smallExperiment(c.replications);
    bool accepted = false;
    auto out = run(c.script, [&] { accepted = runCriteriaScreen(s); });
    // Stopping before the last key would mean that an earlier one was already accepted.
    EXPECT_EQ(keysLeft(), 0u);
    switch (c.result) {
      case ChoiceCase::Refused:
        EXPECT_TRUE(out.scriptEnded) << "still waiting for a criterion";
        EXPECT_EQ(s.criterion, 0);
        // The refused character must be gone, or the user would be editing the old entry.
        EXPECT_EQ(row(8, 46, 1), fill) << "a fresh field";
        EXPECT_EQ(rt.screen.col, 46);
        break;
      case ChoiceCase::Accepted:
        EXPECT_FALSE(out.scriptEnded);
        EXPECT_TRUE(accepted);
        EXPECT_EQ(s.criterion, c.value);
        break;
      case ChoiceCase::Left:
        EXPECT_FALSE(out.scriptEnded);
        EXPECT_FALSE(accepted);
        EXPECT_EQ(s.criterion, 0);
        break;
    }
    // Criterion 3 works on one value per trial, but that reduction belongs to the calculation and
    // not to this screen.
    EXPECT_EQ(s.block.replicationCount, static_cast<float>(c.replications)) << "never changed";
  }
}

TEST_F(Menus, ReportSelectionShowsThreeTypesButPromptsForTwo) {
  st.block = smallExperiment();
  run("", [&] { runReportSelection(st); });
  EXPECT_EQ(row(2, 15, 24), "ANOVA - REPORT SELECTION");
  // Here the prompt takes columns 10 to 34, so the field is in column 36.
  EXPECT_EQ(row(8, 10, 27), "Enter Report Type (1-2): " + std::string(" ") + fill);
  EXPECT_EQ(row(10, 15, 20), "1) Table of AVERAGES");
  EXPECT_EQ(row(11, 15, 17), "2) Response Plots");
  EXPECT_EQ(row(12, 15, 37), "3) ANOVA Results  (Pooling / Optimum)");
  EXPECT_EQ(row(22, 15, 10), "<Esc> Exit");
}

TEST_F(Menus, ReportTypesAcceptedAndRefused) {
  // Type 3 is accepted although the prompt names 1 and 2, even with a single replication. 4 and 9
  // are refused, and a refusal does not stop a later valid choice.
  const std::vector<ChoiceCase> cases = {
      {"{ENTER}", 2, ChoiceCase::Refused, 0},           {"0{ENTER}", 2, ChoiceCase::Refused, 0},
      {"4{ENTER}", 2, ChoiceCase::Refused, 0},          {"9{ENTER}", 2, ChoiceCase::Refused, 0},
      {"X{ENTER}", 2, ChoiceCase::Refused, 0},          {"1{ENTER}", 2, ChoiceCase::Accepted, 1},
      {"2{ENTER}", 2, ChoiceCase::Accepted, 2},         {"3{ENTER}", 1, ChoiceCase::Accepted, 3},
      {"4{ENTER}3{ENTER}", 2, ChoiceCase::Accepted, 3}, {"{ESC}", 2, ChoiceCase::Left, 0},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.script);
    Doeview s{rt};
    s.block = smallExperiment(c.replications);
    bool accepted = false;
    auto out = run(c.script, [&] { accepted = runReportSelection(s); });
    EXPECT_EQ(keysLeft(), 0u);
    EXPECT_EQ(out.scriptEnded, c.result == ChoiceCase::Refused);
    EXPECT_EQ(accepted, c.result == ChoiceCase::Accepted);
    // Refused and Left cases carry the value 0, so this also checks that nothing was stored for
    // them.
    EXPECT_EQ(s.reportType, c.value);
    if (c.result == ChoiceCase::Refused) {
      EXPECT_EQ(row(8, 36, 1), fill);
      // The prompt has to be there again after a refusal, still with its (1-2).
      EXPECT_EQ(row(8, 10, 25), "Enter Report Type (1-2): ");
    }
  }
}

}  // namespace
}  // namespace doeview::testing
