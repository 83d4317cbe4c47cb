// Reading and checking experiment files: what is accepted, and a message
// naming the line and the field for each thing wrong.
#include "standins/anova/experiment_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace {

using anova::parseExperimentFile;
using anova::testing::smallExperiment;

// The small experiment with line n (1-based) replaced; an empty
// replacement removes the line.
std::string withLine(int n, const std::string& replacement) {
  std::string out;
  std::size_t start = 0;
  for (int line = 1; start < smallExperiment.size(); ++line) {
    std::size_t end = smallExperiment.find('\n', start) + 1;
    if (line != n)
      out += smallExperiment.substr(start, end - start);
    else if (!replacement.empty())
      out += replacement + "\n";
    start = end;
  }
  return out;
}

std::string problemOf(const std::string& text) {
  std::string problem;
  auto x = parseExperimentFile("T.EXP", text, problem);
  EXPECT_FALSE(x.has_value()) << text;
  return problem;
}

TEST(ExperimentFile, ReadsTheSmallExperiment) {
  std::string problem;
  auto x = parseExperimentFile("T.EXP", smallExperiment, problem);
  ASSERT_TRUE(x) << problem;
  EXPECT_EQ(x->headers[3], "T-1");
  EXPECT_EQ(x->designType, 1);
  EXPECT_EQ(x->replications, 2);
  ASSERT_EQ(x->factors.size(), 2u);
  EXPECT_EQ(x->factors[1].name, "B");
  EXPECT_EQ(x->factors[1].levels, 3);
  EXPECT_EQ(x->factors[1].setups, (std::vector<std::string>{"X", "Y", "Z"}));
  ASSERT_EQ(x->trials.size(), 4u);
  EXPECT_EQ(x->trials[2].layout, "23");
  EXPECT_EQ(x->trials[2].responses, (std::vector<std::string>{"5.25", "-6"}));
  EXPECT_EQ(x->trials[2].line, 8);
}

TEST(ExperimentFile, CommentsBlanksCaseTabsCrLfAndADosEndOfFile) {
  // "°C" in UTF-8 is 248 and "C" in code page 437. The replication count is
  // taken from trial 1 when no REPLICATIONS line is given.
  const std::string text =
      "# a comment\r\n"
      "\r\n"
      "  units  :  \xc2\xb0"
      "C \r\n"
      "Set  Up By: ANNE\r\n"
      "design type:\t4\r\n"
      "\tfactor: TEMP | 3 | 1 | 2 | 3\r\n"
      "FACTOR: FLOW | 2 | LOW |\r\n"
      "trial: 1 1 | 1.0\r\n"
      "TRIAL: 22 | +2.5e1\r\n"
      "TRIAL: 3 2 | -.5\r\n"
      "\x1a"
      "garbage without a key\r\n";
  std::string problem;
  auto x = parseExperimentFile("T.EXP", text, problem);
  ASSERT_TRUE(x) << problem;
  EXPECT_EQ(x->headers[8],
            "\xf8"
            "C");
  EXPECT_EQ(x->headers[5], "ANNE");
  EXPECT_EQ(x->designType, 4);
  EXPECT_EQ(x->replications, 1);
  EXPECT_EQ(x->factors[1].setups, (std::vector<std::string>{"LOW", ""}));
  EXPECT_EQ(x->trials[0].layout, "11");
  EXPECT_EQ(x->trials[2].layout, "32");
  EXPECT_EQ(x->trials[1].responses, (std::vector<std::string>{"+2.5e1"}));
}

TEST(ExperimentFile, CodePage437TextIsKeptAsItIs) {
  // 0xF8 alone is not UTF-8: the file is taken byte for byte.
  std::string problem;
  auto x = parseExperimentFile("T.EXP",
                               withLine(1,
                                        "EXPERIMENT ID: 20\xf8"
                                        "C"),
                               problem);
  ASSERT_TRUE(x) << problem;
  EXPECT_EQ(x->headers[3],
            "20\xf8"
            "C");
}

struct BadLine {
  int line;  // of the small experiment; 0 appends
  std::string replacement;
  std::string message;
};

TEST(ExperimentFile, EachBadLineIsNamedWithItsField) {
  const std::vector<BadLine> cases = {
      {7, "TRIAL: 31 | 3 4", "T.EXP line 7: trial 2, factor 1: level 3 but the factor has 2 levels"},
      {7, "TRIAL: 1x | 3 4", "T.EXP line 7: trial 2, factor 2: \"x\" is not a level digit (1 to 3)"},
      {7, "TRIAL: 10 | 3 4", "T.EXP line 7: trial 2, factor 2: \"0\" is not a level digit (1 to 3)"},
      {7, "TRIAL: 1 | 3 4", "T.EXP line 7: trial 2, layout: 1 level digit for 2 factors"},
      {7, "TRIAL: 123 | 3 4", "T.EXP line 7: trial 2, layout: 3 level digits for 2 factors"},
      {7, "TRIAL: 12 | 3",
       "T.EXP line 7: trial 2, responses: 1 number but the experiment has 2 replications (REPLICATIONS, line 3)"},
      {7, "TRIAL: 12 | 1 2 3 4 5", "T.EXP line 7: trial 2, responses: 5 numbers; at most 4"},
      {7, "TRIAL: 12 |", "T.EXP line 7: trial 2, responses: none; a trial has 1 to 4 numbers"},
      {7, "TRIAL: 12 | 3 4,5", "T.EXP line 7: trial 2, response 2: \"4,5\" is not a number"},
      {7, "TRIAL: 12 | 3 .", "T.EXP line 7: trial 2, response 2: \".\" is not a number"},
      {7, "TRIAL: 12 | 3e 4", "T.EXP line 7: trial 2, response 1: \"3e\" is not a number"},
      {7, "TRIAL: 12 | 3 4e38", "T.EXP line 7: trial 2, response 2: \"4e38\" is beyond single precision"},
      {7, "TRIAL: 12 3 4", "T.EXP line 7: trial 2: expected \"TRIAL: level digits | responses\""},
      {7, "TRIAL: 12 | 3 | 4", "T.EXP line 7: trial 2: expected \"TRIAL: level digits | responses\""},
      {5, "FACTOR: B | 5 | X | Y", "T.EXP line 5: factor 2 (B), levels: \"5\" must be 2, 3 or 4"},
      {5, "FACTOR: B | 1 | X", "T.EXP line 5: factor 2 (B), levels: \"1\" must be 2, 3 or 4"},
      {5, "FACTOR: B | 3 | X | Y", "T.EXP line 5: factor 2 (B), setups: 2 setup texts for 3 levels"},
      {5, "FACTOR: B",
       "T.EXP line 5: factor 2: expected \"FACTOR: name | levels | setup of level 1 | setup of "
       "level 2 ...\""},
      {5, "FACTOR:  | 3 | X | Y | Z", "T.EXP line 5: factor 2, name: empty; every factor needs a name"},
      {8, "TRIAL: 22 | 5.25 -6", "T.EXP line 5: factor 2 (B): level 3 is set in no trial"},
      {2, "DESIGN TYPE: two",
       "T.EXP line 2: DESIGN TYPE: \"two\" is not a whole number from 0 to 99 (2 full factorial, 4 idle column, 1 "
       "orthogonal array)"},
      {2, "DESIGN TYPE: -1",
       "T.EXP line 2: DESIGN TYPE: \"-1\" is not a whole number from 0 to 99 (2 full factorial, 4 idle column, 1 "
       "orthogonal array)"},
      {3, "REPLICATIONS: 5", "T.EXP line 3: REPLICATIONS: \"5\" must be 1, 2, 3 or 4"},
      {3, "REPLICATIONS: 0", "T.EXP line 3: REPLICATIONS: \"0\" must be 1, 2, 3 or 4"},
      {1, "COLOUR: RED", "T.EXP line 1: unknown key \"COLOUR\""},
      {1, "EXPERIMENT ID T-1", "T.EXP line 1: no \"KEY:\" at the start of the line (a comment line starts with \"#\")"},
      {1, "EXPERIMENT ID: T\x01", "T.EXP line 1: column 17: a control character (code 1)"},
      {3, "experiment id: AGAIN", "T.EXP line 3: EXPERIMENT ID: given twice (first on line 1)"},
      {2, "",
       "T.EXP: no DESIGN TYPE line (2 full factorial with interactions, 4 three-level factors on a two-level "
       "array, 1 orthogonal array)"},
  };
  for (const BadLine& c : cases) EXPECT_EQ(problemOf(withLine(c.line, c.replacement)), c.message) << c.replacement;
}

TEST(ExperimentFile, ReplicationsFollowTrialOneWithoutAReplicationsLine) {
  // Without line 3, trial 1 (two numbers) is on line 5 and trial 2 on line 6.
  std::string text = withLine(3, "");
  text.replace(text.find("3 4"), 3, "3");
  EXPECT_EQ(problemOf(text),
            "T.EXP line 6: trial 2, responses: 1 number but the experiment has 2 replications (as trial 1)");
}

TEST(ExperimentFile, AnExperimentNeedsFactorsAndTrials) {
  EXPECT_EQ(problemOf("DESIGN TYPE: 1\nTRIAL: 1 | 2\n"), "T.EXP: no FACTOR lines; an experiment has 1 to 21 factors");
  EXPECT_EQ(problemOf("DESIGN TYPE: 1\nFACTOR: A | 2 | - | +\n"),
            "T.EXP: no TRIAL lines; an experiment has 1 to 99 trials");
  EXPECT_EQ(problemOf(""),
            "T.EXP: no DESIGN TYPE line (2 full factorial with interactions, 4 three-level factors on "
            "a two-level array, 1 orthogonal array)");
}

// A two-level experiment with `factors` factors and `trials` trials, every
// level of every factor used (trial t sets every factor to level 1 + t % 2).
std::string twoLevel(int design, int factors, int trials, int replications) {
  std::string text = "DESIGN TYPE: " + std::to_string(design) + "\n";
  for (int f = 1; f <= factors; ++f) text += "FACTOR: F" + std::to_string(f) + " | 2 | - | +\n";
  for (int t = 1; t <= trials; ++t) {
    text += "TRIAL: " + std::string(static_cast<std::size_t>(factors), t % 2 ? '1' : '2') + " |";
    for (int r = 1; r <= replications; ++r) text += " " + std::to_string(t + r);
    text += "\n";
  }
  return text;
}

TEST(ExperimentFile, LimitsOfFactorsTrialsAndAnovaItems) {
  std::string problem;
  EXPECT_TRUE(parseExperimentFile("T.EXP", twoLevel(1, 21, 99, 4), problem)) << problem;
  // Line 1 is DESIGN TYPE, factor f is on line 1 + f, trial t on line 1 + factors + t.
  EXPECT_EQ(problemOf(twoLevel(1, 22, 2, 1)), "T.EXP line 23: factor 22: at most 21 factors");
  EXPECT_EQ(problemOf(twoLevel(1, 2, 100, 1)), "T.EXP line 103: trial 100: at most 99 trials");
  // Design type 2 with replications: 5 factors give 5 + 10 + 1 = 16 items,
  // 6 give 6 + 15 + 1 = 22. With one replication only the factors count.
  EXPECT_TRUE(parseExperimentFile("T.EXP", twoLevel(2, 5, 8, 2), problem)) << problem;
  EXPECT_TRUE(parseExperimentFile("T.EXP", twoLevel(2, 21, 8, 1), problem)) << problem;
  EXPECT_EQ(problemOf(twoLevel(2, 6, 8, 2)),
            "T.EXP line 7: factor 6 (F6): with DESIGN TYPE 2 and 2 replications, 6 factors give 22 ANOVA items (the "
            "factors, their pairs and the higher-order row); at most 21");
}

TEST(ExperimentFile, AThreeLevelFactorOnAnIdleColumnNeedNotUseEveryLevelEvenly) {
  // Design type 4: level 2 in 2 of 4 trials (not a third) marks the idle
  // column; the same layout under design type 1 is fine too, since all
  // three levels are used. Level 3 missing is refused only off the idle column.
  const std::string idle =
      "DESIGN TYPE: 4\nFACTOR: Q | 3 | A | B | C\nFACTOR: R | 2 | - | +\n"
      "TRIAL: 11 | 1\nTRIAL: 22 | 2\nTRIAL: 21 | 3\nTRIAL: 32 | 4\n";
  std::string problem;
  EXPECT_TRUE(parseExperimentFile("T.EXP", idle, problem)) << problem;
  std::string noThree = idle;
  noThree.replace(noThree.find("32 |"), 2, "12");
  EXPECT_TRUE(parseExperimentFile("T.EXP", noThree, problem)) << problem;
  noThree.replace(noThree.find("DESIGN TYPE: 4"), 14, "DESIGN TYPE: 1");
  EXPECT_EQ(problemOf(noThree), "T.EXP line 2: factor 1 (Q): level 3 is set in no trial");
}

TEST(ExperimentFile, TheTextsTogetherMustFitTheBlock) {
  std::string text = smallExperiment + "SPECIAL INSTRUCTIONS: " + std::string(65500, 'X') + "\n";
  EXPECT_EQ(problemOf(text), "T.EXP line 10: texts: the experiment's texts pass 65535 characters");
}

}  // namespace
