// What the program refuses to work on in a decoded block.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "doeview/block/experiment_block.h"
#include "tests/doeview/shell/fixture.h"

namespace doeview::testing {
namespace {

// Runs the block check over a table of variations on one sound block, and separately sends a block
// through encoding and decoding. Each row names a case, changes a fresh small experiment and gives
// a piece of the expected message, or nothing where the block must pass. The loop after the table
// applies the change, calls the check and compares the result. The counts in the block limit what
// is checked, so bad data past them must go unnoticed.
struct CheckCase {
  const char* name;
  // Some of these functions hold references to locals of the test, so a list of cases must not
  // outlive the test body.
  std::function<void(ExperimentBlock&)> change;
  const char* problem;  // part of the message; empty: the block is fit
};

// Where a block breaks two rules, the expected text also fixes which one is reported. Six factors
// with two replications give too many items and also leave the layouts too short, and the item
// count must be named.
TEST(BlockCheck, HostileValues) {
  // NaN makes every ordered comparison false, so a check written as "below 1 or above 21" would
  // let it through; hence its own cases.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The small experiment fills factors 1 and 2 only. Further ones get a level text here, so that
  // the refusal comes from the item count or the layout and not from a missing number of levels.
  auto factors = [](ExperimentBlock& b, int n) {
    b.factorCount = static_cast<float>(n);
    for (int f = 3; f <= n; ++f) b.factorText(1, f) = "2";
  };
  const std::vector<CheckCase> cases = {
      {"the small experiment", [](ExperimentBlock&) {}, ""},
      {"levels with blanks around", [](ExperimentBlock& b) { b.factorText(1, 1) = " 2 "; }, ""},
      {"responses in every decimal form",
       [](ExperimentBlock& b) {
         // Blanks around the number, a signed mantissa, a D as exponent letter (1D2 is 100) and a
         // point without a leading digit all count as numbers.
         b.response(1, 1) = " 12.5 ";
         b.response(1, 2) = "-3E2";
         b.response(2, 1) = "1D2";
         b.response(2, 2) = "+.5";
       },
       ""},
      {"no factors", [](ExperimentBlock& b) { b.factorCount = 0; }, "THE NUMBER OF FACTORS (0)"},
      {"half a factor", [](ExperimentBlock& b) { b.factorCount = 1.5f; }, "THE NUMBER OF FACTORS (1.5)"},
      {"negative factors", [](ExperimentBlock& b) { b.factorCount = -1; }, "THE NUMBER OF FACTORS (-1)"},
      {"22 factors", [](ExperimentBlock& b) { b.factorCount = 22; }, "THE NUMBER OF FACTORS (22)"},
      {"factors NaN", [&](ExperimentBlock& b) { b.factorCount = nan; }, "THE NUMBER OF FACTORS"},
      {"factors infinite", [&](ExperimentBlock& b) { b.factorCount = inf; }, "THE NUMBER OF FACTORS"},
      {"design type NaN", [&](ExperimentBlock& b) { b.designType = nan; }, "THE DESIGN TYPE IS NOT A NUMBER"},
      {"no trials", [](ExperimentBlock& b) { b.trialCount = 0; }, "THE NUMBER OF TRIALS (0)"},
      {"100 trials", [](ExperimentBlock& b) { b.trialCount = 100; }, "THE NUMBER OF TRIALS (100)"},
      {"no replications", [](ExperimentBlock& b) { b.replicationCount = 0; }, "SAMPLES TO TEST (0)"},
      {"5 replications", [](ExperimentBlock& b) { b.replicationCount = 5; }, "SAMPLES TO TEST (5)"},
      {"a flag infinite", [&](ExperimentBlock& b) { b.layoutRecalc = inf; }, "A RECALCULATION FLAG IS NOT A NUMBER"},
      {"a flag NaN", [&](ExperimentBlock& b) { b.responseRecalc = nan; }, "A RECALCULATION FLAG IS NOT A NUMBER"},
      {"a factor of 5 levels", [](ExperimentBlock& b) { b.factorText(1, 2) = "5"; }, "FACTOR 2 HAS \"5\" LEVELS"},
      {"a factor of 1 level", [](ExperimentBlock& b) { b.factorText(1, 1) = "1"; }, "FACTOR 1 HAS \"1\" LEVELS"},
      {"levels missing", [](ExperimentBlock& b) { b.factorText(1, 1) = ""; }, "FACTOR 1 HAS \"\" LEVELS"},
      {"levels 22", [](ExperimentBlock& b) { b.factorText(1, 1) = "22"; }, "FACTOR 1 HAS \"22\" LEVELS"},
      {"6 factors with interactions: 22 items", [&](ExperimentBlock& b) { factors(b, 6); }, "HAS 22 ANOVA ITEMS"},
      {"6 factors, one replication: no interactions",
       [&](ExperimentBlock& b) {
         // The same six factors as in the case before; one replication instead of two drops the
         // interactions, so the item count passes and the check gets as far as the layout "11".
         factors(b, 6);
         b.replicationCount = 1;
       },
       "THE LAYOUT OF TRIAL 1 HAS 2 LEVELS FOR 6 FACTORS"},
      {"5 factors with interactions: 16 items", [&](ExperimentBlock& b) { factors(b, 5); },
       "THE LAYOUT OF TRIAL 1 HAS 2 LEVELS FOR 5 FACTORS"},
      {"21 factors without interactions",
       [&](ExperimentBlock& b) {
         // The highest number of factors that passes, as 22 is refused. The design type set below
         // keeps interactions out although there are two replications.
         factors(b, 21);
         b.designType = 1;
       },
       "THE LAYOUT OF TRIAL 1 HAS 2 LEVELS FOR 21 FACTORS"},
      {"a layout too short", [](ExperimentBlock& b) { b.trialLayout[2] = "1"; },
       "THE LAYOUT OF TRIAL 2 HAS 1 LEVELS FOR 2"},
      {"level 0", [](ExperimentBlock& b) { b.trialLayout[4] = "20"; }, "TRIAL 4 SETS FACTOR 2 TO LEVEL \"0\""},
      {"level 3 of two", [](ExperimentBlock& b) { b.trialLayout[1] = "13"; },
       "TRIAL 1 SETS FACTOR 2 TO LEVEL \"3\"; IT HAS 2"},
      {"a colon after the 9", [](ExperimentBlock& b) { b.trialLayout[1] = ":1"; }, "TRIAL 1 SETS FACTOR 1 TO LEVEL"},
      {"a byte above 127",
       [](ExperimentBlock& b) {
         // The literal is in two pieces because a hex escape takes in all hex digits that follow:
         // "\xFF1" would be one character out of range. Where char is signed this byte is
         // negative, so a level taken from it must not be used as an index.
         b.trialLayout[1] =
             "\xFF"
             "1";
       },
       "TRIAL 1 SETS FACTOR 1 TO LEVEL"},
      {"a blank level", [](ExperimentBlock& b) { b.trialLayout[3] = " 1"; }, "TRIAL 3 SETS FACTOR 1 TO LEVEL \" \""},
      {"an empty response", [](ExperimentBlock& b) { b.response(4, 2) = ""; }, "RESPONSE 2 OF TRIAL 4 (\"\")"},
      {"a word", [](ExperimentBlock& b) { b.response(1, 1) = "ABC"; }, "(\"ABC\") IS NOT A NUMBER"},
      {"two points", [](ExperimentBlock& b) { b.response(1, 1) = "1.2.3"; }, "(\"1.2.3\") IS NOT A NUMBER"},
      {"a point alone", [](ExperimentBlock& b) { b.response(1, 1) = "."; }, "(\".\") IS NOT A NUMBER"},
      {"an exponent without digits", [](ExperimentBlock& b) { b.response(1, 1) = "1E"; }, "(\"1E\")"},
      {"NAN", [](ExperimentBlock& b) { b.response(1, 1) = "NAN"; }, "(\"NAN\") IS NOT A NUMBER"},
      {"beyond single precision", [](ExperimentBlock& b) { b.response(1, 1) = "1E39"; }, "(\"1E39\")"},
      {"a long text is cut in the message", [](ExperimentBlock& b) { b.response(3, 1) = std::string(300, 'Q'); },
       "RESPONSE 1 OF TRIAL 3 (\"QQQQQQQQQQQQQQQQQQQQ...\") IS NOT A NUMBER"},
      {"responses past the count are not read", [](ExperimentBlock& b) { b.response(1, 3) = "ABC"; }, ""},
      {"trials past the count are not read",
       [](ExperimentBlock& b) {
         // Trial 4 now lies outside the count; its levels of 9 would be refused if it were read.
         b.trialCount = 3;
         b.trialLayout[4] = "99";
       },
       ""},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new block for each case, so that one change cannot cause the refusal expected of the next.
    ExperimentBlock b = smallExperiment();
    c.change(b);
    const std::string problem = checkBlock(b);
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
      // Searching backwards from position 0 can match only at the very start, so this tests for a
      // prefix.
      EXPECT_EQ(problem.rfind("EXPT.BLK: ", 0), 0u) << "names the file";
      EXPECT_LE(problem.size(), 120u) << "one short line";
    }
  }
}

TEST(BlockCheck, EncodedBlockDecodesToTheSameFields) {
  // Four replications fill all 16 responses of the four trials.
  ExperimentBlock b = smallExperiment(4);
  std::string problem;
  // A block that cannot be decoded gives an empty result and a reason in the text, so the result
  // is tested before its fields are read.
  auto back = decodeBlock(encodeBlock(b), problem);
  ASSERT_TRUE(back) << problem;
  EXPECT_EQ(back->factorTable, b.factorTable);
  EXPECT_EQ(back->responses, b.responses);
  EXPECT_EQ(back->headerTexts, b.headerTexts);
  EXPECT_EQ(back->reserved2, b.reserved2);
  EXPECT_EQ(back->charHeight, 14);
}

}  // namespace
}  // namespace doeview::testing
