// The main loop: criteria, the recalculation rule, report selection, and the
// way back.
#include "doeview/shell/main_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "doeview/shell/startup.h"
#include "runtime/screen.h"
#include "tests/doeview/shell/fixture.h"

namespace doeview::testing {
namespace {

namespace fs = std::filesystem;

// Drives the whole program by key scripts through criteria, calculation, report selection and
// back. A script that runs out leaves the program waiting, so the final screen shows where the
// loop stopped, and earlier screens or results are captured as a key is taken. Whether anything is
// calculated depends on the two recalculation flags in the block, which the tests set before
// writing it.
class MainLoop : public DoeviewTest {};

TEST_F(MainLoop, BothFlagsZeroCalculateNothing) {
  writeBlock(smallExperiment());
  auto out = run("1{ENTER}", [&] { startProgram(st); });
  EXPECT_TRUE(out.scriptEnded);
  EXPECT_EQ(row(2, 15, 24), "ANOVA - REPORT SELECTION");
  EXPECT_EQ(st.criterion, 1);
  // An empty table shows that the calculation was skipped altogether, not that it ran and gave
  // zeros.
  EXPECT_TRUE(st.fTable.records.empty()) << "F-TABLE was not read";
  EXPECT_EQ(st.results.analysisReplications, 0.0f);
  EXPECT_EQ(st.results.itemCount, 0);
  EXPECT_EQ(st.results.totalSS, 0.0f);
  EXPECT_EQ(st.results.errorDF, 0.0f);
  for (float v : st.results.trialValue) EXPECT_EQ(v, 0.0f);
  for (const auto& levels : st.results.levelAverage)
    for (float v : levels) EXPECT_EQ(v, 0.0f);
}

TEST_F(MainLoop, EscOnTheReportSelectionGoesBackToTheCriteria) {
  installProgram("anova");
  writeBlock(smallExperiment());
  std::string selection, criteria, again;
  // The last argument picks which press of the key is meant. The script holds three Escs: the
  // first two leave the report selection, the third leaves the criteria screen and hands over.
  whenKeyTaken(
      rt::keys::esc, [&] { selection = row(2, 15, 24); }, 1);
  whenKeyTaken("2", [&] { criteria = row(2, 15, 26); });
  whenKeyTaken(
      rt::keys::esc, [&] { again = row(2, 15, 24); }, 2);
  auto out = run("1{ENTER}{ESC}2{ENTER}{ESC}{ESC}", [&] { startProgram(st); });
  EXPECT_EQ(selection, "ANOVA - REPORT SELECTION");
  EXPECT_EQ(criteria, "ANOVA - CRITERIA SELECTION");
  EXPECT_EQ(again, "ANOVA - REPORT SELECTION");
  EXPECT_EQ(st.criterion, 2);
  EXPECT_TRUE(out.handedOver) << "Esc on the criteria screen after the second Esc";
}

// A factor level that no trial uses: the calculation names the cause, the
// user presses a key, and the criteria screen comes back.
TEST_F(MainLoop, ACalculationThatCannotBeCarriedOutReturnsToTheCriteria) {
  ExperimentBlock b = smallExperiment();
  // Without a flag set the loop would go straight to the report selection and never meet the bad
  // layout.
  b.layoutRecalc = 1;
  b.trialLayout = {};
  // The second digit is 1 in all four trials, so level 2 of factor 2 has no trial to average.
  b.trialLayout[1] = "11";
  b.trialLayout[2] = "11";
  b.trialLayout[3] = "21";
  b.trialLayout[4] = "21";
  writeBlock(b);
  std::string shown;
  whenKeyTaken("x", [&] { shown = screenText(); });
  auto out = run("1{ENTER}x", [&] { startProgram(st); });
  EXPECT_TRUE(out.scriptEnded);
  EXPECT_NE(trimmedRow(10), "") << shown;
  EXPECT_NE(shown.find("PRESS ANY KEY"), std::string::npos) << shown;
  EXPECT_EQ(row(2, 15, 26), "ANOVA - CRITERIA SELECTION");
  // A refused calculation must leave no partial results behind for a report to use.
  EXPECT_EQ(st.results.itemCount, 0);
  EXPECT_EQ(st.results.totalSS, 0.0f);
}

TEST_F(MainLoop, CriterionThreeThenOneUsesEveryReplicationAgain) {
  ExperimentBlock b = smallExperiment(4);
  b.responseRecalc = 1;
  writeBlock(b);
  // With the table present no message interrupts the run, so the script needs no extra key.
  writeText("F-TABLE", fTableBytes(80));
  float afterThree = -1, afterOne = -1, trialOne = 0, trialThree = 0;
  whenKeyTaken(
      rt::keys::esc,
      [&] {
        afterThree = st.results.analysisReplications;
        trialThree = st.results.trialValue[1];
      },
      1);
  whenKeyTaken(
      rt::keys::esc,
      [&] {
        afterOne = st.results.analysisReplications;
        trialOne = st.results.trialValue[1];
      },
      2);
  // Three criteria are chosen but only two selections are left by Esc, so the third set of results
  // is still in place when the script ends.
  auto out = run("3{ENTER}{ESC}1{ENTER}{ESC}3{ENTER}", [&] { startProgram(st); });
  EXPECT_TRUE(out.scriptEnded);
  EXPECT_EQ(afterThree, 1.0f);
  // The mean is 10.9375 and the squared deviations sum to 2.796875. Divided by 3 that is 0.93229,
  // and -10 log10 of it is 0.30448.
  EXPECT_NEAR(trialThree, 0.30448f, 1e-4f);  // -10 log10 of the variance of 10.5, 11, 10, 12.25
  EXPECT_EQ(afterOne, 4.0f);
  // For criterion 1 the trial value is the plain sum: 10.5 + 11 + 10 + 12.25 = 43.75.
  EXPECT_EQ(trialOne, 43.75f);
  EXPECT_EQ(st.criterion, 3) << "criterion 3 can be chosen again";
  // Each calculation is announced to the terminal before it runs.
  EXPECT_EQ(rowShownWhileWorking(13),
            (std::vector<std::string>{"Calculating Results", "Calculating F values", "Calculating Results",
                                      "Calculating F values", "Calculating Results", "Calculating F values"}));
  // Criterion 3 reduces the four responses of a trial to one value. The block's own count must
  // stay 4, or the next criterion would use one replication and criterion 3 would be refused.
  EXPECT_EQ(st.results.analysisReplications, 1.0f);
  EXPECT_EQ(st.block.replicationCount, 4.0f);
  EXPECT_EQ(row(2, 15, 24), "ANOVA - REPORT SELECTION");
}

TEST_F(MainLoop, AMissingFTableIsToldOnceAfterTheCalculation) {
  ExperimentBlock b = smallExperiment();
  b.layoutRecalc = 1;
  writeBlock(b);
  std::string shown;
  whenKeyTaken("x", [&] { shown = screenText(); });
  auto out = run("1{ENTER}x", [&] { startProgram(st); });
  EXPECT_TRUE(out.scriptEnded);
  EXPECT_NE(shown.find("F-TABLE NOT FOUND: SIGNIFICANCE LEVELS CANNOT BE SHOWN"), std::string::npos) << shown;
  // The single x got past the message. Had it been shown a second time, the script would have
  // ended there and not on this screen.
  EXPECT_EQ(row(2, 15, 24), "ANOVA - REPORT SELECTION");
  EXPECT_EQ(keysLeft(), 0u);
  EXPECT_FALSE(fs::exists(work / "F-TABLE")) << "not created by looking for it";
}

}  // namespace
}  // namespace doeview::testing
