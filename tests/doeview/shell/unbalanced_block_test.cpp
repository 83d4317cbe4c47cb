// A handed-over block whose layout is not balanced: the calculation refuses
// it instead of showing sums of squares below zero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doeview/shell/startup.h"
#include "tests/doeview/shell/fixture.h"

namespace doeview::testing {
namespace {

class UnbalancedBlock : public DoeviewTest {};

// The eight-trial array of the spot welding demo with its last trial left
// out: factor 1 at level 1 in four trials and at level 2 in three, and the
// error by difference comes out about -3.06 of a total of 19.33.
ExperimentBlock lastTrialMissing() {
  ExperimentBlock b = smallExperiment();
  b.factorCount = 7;
  b.designType = 1;
  for (int f = 1; f <= 7; ++f) {
    b.factorText(1, f) = "2";
    b.factorText(2, f) = "FACTOR " + std::to_string(f);
    b.factorText(3, f) = "LOW";
    b.factorText(4, f) = "HIGH";
  }
  const char* layout[] = {"1111111", "1112222", "1221122", "1222211", "2121212", "2122121", "2211221"};
  const char* welds[7][2] = {{"9.10", "9.24"},   {"7.71", "7.69"},   {"10.78", "10.91"}, {"9.55", "9.43"},
                             {"10.94", "10.79"}, {"11.22", "11.18"}, {"10.45", "10.90"}};
  b.trialCount = 7;
  b.replicationCount = 2;
  b.trialLayout = {};
  b.responses = {};
  for (int t = 1; t <= 7; ++t) {
    b.trialLayout[static_cast<std::size_t>(t)] = layout[t - 1];
    for (int r = 1; r <= 2; ++r) b.response(t, r) = welds[t - 1][r - 1];
  }
  b.layoutRecalc = 1;
  b.responseRecalc = 1;
  return b;
}

TEST_F(UnbalancedBlock, IsRefusedOnTheMessageRowsAndTheCriteriaComeBack) {
  writeBlock(lastTrialMissing());
  std::vector<std::string> rows;
  whenKeyTaken("x", [&] {
    for (int r = 1; r <= 25; ++r) rows.push_back(trimmedRow(r));
  });
  auto out = run("1{ENTER}x", [&] { startProgram(st); });
  EXPECT_TRUE(out.scriptEnded);
  ASSERT_EQ(rows.size(), 25u);

  // From row 10, column 3, in lines of at most 76 characters, the prompt two
  // rows below the last; nothing else on the screen.
  std::string message;
  int next = 10;  // the row after the message
  for (; !rows[static_cast<std::size_t>(next - 1)].empty(); ++next) {
    const std::string& line = rows[static_cast<std::size_t>(next - 1)];
    ASSERT_TRUE(line.starts_with("  ") && line[2] != ' ') << line;
    EXPECT_LE(line.size() - 2, 76u) << line;
    message += (message.empty() ? "" : " ") + line.substr(2);
  }
  EXPECT_LE(next - 10, 8) << "the message rows";
  EXPECT_EQ(rows[static_cast<std::size_t>(next)], "  PRESS ANY KEY TO CONTINUE");
  for (int r = 1; r <= 25; ++r) {
    if (r < 10 || r > next + 1) {
      EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)], "") << r;
    }
  }
  const std::string head = "THE SUM OF SQUARES OF THE ERROR COMES OUT ";
  const std::string tail =
      ", BELOW ZERO: THE LAYOUT IS NOT BALANCED (EVERY LEVEL OF A FACTOR, AND EVERY PAIR OF LEVELS OF TWO FACTORS, IN "
      "EQUALLY MANY TRIALS) AND CANNOT BE ANALYSED";
  ASSERT_TRUE(message.starts_with(head) && message.ends_with(tail)) << message;
  EXPECT_NEAR(std::stod(message.substr(head.size())), -3.0599, 0.003) << message;

  // After the key: the criteria screen, and no results to report on.
  EXPECT_EQ(row(2, 15, 26), "ANOVA - CRITERIA SELECTION");
  EXPECT_EQ(st.results.itemCount, 0);
  EXPECT_EQ(st.results.errorSS, 0.0f);
  EXPECT_EQ(st.results.totalSS, 0.0f);
}

}  // namespace
}  // namespace doeview::testing
