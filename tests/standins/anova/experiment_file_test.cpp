// Reading and checking experiment files: what is accepted, and a message
// naming the line and the field for each thing wrong.
#include "standins/anova/experiment_file.h"

#include <gtest/gtest.h>

#include <bit>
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
    // Relies on smallExperiment ending with a newline: otherwise find gives npos, end wraps to 0
    // and the loop starts over without end. A number with no such line, such as 0, returns the
    // text unchanged.
    std::size_t end = smallExperiment.find('\n', start) + 1;
    if (line != n)
      out += smallExperiment.substr(start, end - start);
    else if (!replacement.empty())
      out += replacement + "\n";
    start = end;
  }
  return out;
}

// For texts that must be refused. One that is accepted fails the expectation, with the text shown,
// and the function still returns, so a loop over cases goes on to the next.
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
  ASSERT_EQ(x->trials.size(), 6u);
  EXPECT_EQ(x->trials[2].layout, "23");
  // Responses are kept as the text in the file, not as numbers, so the spelling can be compared
  // directly.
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
      "TRIAL: 12 | 4\r\n"
      "TRIAL: 21 | 5\r\n"
      "TRIAL: 31 | 6\r\n"
      "\x1a"
      "garbage without a key\r\n";
  std::string problem;
  // Keys match in either case and with extra blanks or tabs, and blanks between level digits are
  // dropped. The line after the \x1a has no key and would be refused if reading did not end at
  // that character. The six trials hold each pair of levels once, so the layout itself raises no
  // problem.
  auto x = parseExperimentFile("T.EXP", text, problem);
  ASSERT_TRUE(x) << problem;
  EXPECT_EQ(x->headers[8],
            "\xf8"
            "C");
  EXPECT_EQ(x->headers[5], "ANNE");
  EXPECT_EQ(x->designType, 4);
  EXPECT_EQ(x->replications, 1);
  // The bar after LOW with nothing behind it still counts as a second setup, an empty one; without
  // the bar there would be one text for two levels.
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
  // Each case changes one line of a text that is otherwise accepted. Several also show which check
  // comes first: TRIAL: 31 would upset the balance too, but is reported as a level out of range,
  // and five numbers are reported against the limit of 4, not against the 2 replications. 4e38 is
  // refused because single precision ends near 3.4e38. In EXPERIMENT ID: T\x01 the control
  // character follows 16 others, hence column 17.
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
  // The whole message is compared, so a change of wording must be made here as well. The last case
  // has an empty replacement, which removes the DESIGN TYPE line; a missing line has no number to
  // report.
  for (const BadLine& c : cases) EXPECT_EQ(problemOf(withLine(c.line, c.replacement)), c.message) << c.replacement;
}

TEST(ExperimentFile, ReplicationsFollowTrialOneWithoutAReplicationsLine) {
  // Without line 3, trial 1 (two numbers) is on line 5 and trial 2 on line 6.
  std::string text = withLine(3, "");
  // The first "3 4" in the text is the pair of responses of trial 2. Cutting it to one number
  // leaves trial 1 with two, and trial 1 sets the count.
  text.replace(text.find("3 4"), 3, "3");
  EXPECT_EQ(problemOf(text),
            "T.EXP line 6: trial 2, responses: 1 number but the experiment has 2 replications (as trial 1)");
}

TEST(ExperimentFile, AnExperimentNeedsFactorsAndTrials) {
  // Shows the order of the checks on a whole file: the design type, then the factors, then the
  // trials. The TRIAL line here would have no factor for its digit, but the missing factors are
  // what is reported, and the empty text below is refused for its design type.
  EXPECT_EQ(problemOf("DESIGN TYPE: 1\nTRIAL: 1 | 2\n"), "T.EXP: no FACTOR lines; an experiment has 1 to 21 factors");
  EXPECT_EQ(problemOf("DESIGN TYPE: 1\nFACTOR: A | 2 | - | +\n"),
            "T.EXP: no TRIAL lines; an experiment has 1 to 99 trials");
  EXPECT_EQ(problemOf(""),
            "T.EXP: no DESIGN TYPE line (2 full factorial with interactions, 4 three-level factors on "
            "a two-level array, 1 orthogonal array)");
}

// An experiment file: line 1 DESIGN TYPE, factor f (named Ff) on line
// 1 + f, trial t on line 1 + factors + t, with `replications` responses.
std::string experiment(int design, const std::string& levels, const std::vector<std::string>& layout,
                       int replications = 1) {
  // `levels` has one digit per factor, the number of its levels: "32" makes F1 with three levels
  // and F2 with two. The digit is written into the FACTOR line as it stands.
  std::string text = "DESIGN TYPE: " + std::to_string(design) + "\n";
  for (std::size_t f = 1; f <= levels.size(); ++f) {
    text += "FACTOR: F" + std::to_string(f) + " | " + levels[f - 1];
    // Counts in characters, so '3' gives the setups S1, S2 and S3, as many as the file format
    // demands for that factor.
    for (char l = '1'; l <= levels[f - 1]; ++l) text += " | S" + std::string(1, l);
    text += "\n";
  }
  for (std::size_t t = 1; t <= layout.size(); ++t) {
    text += "TRIAL: " + layout[t - 1] + " |";
    // Small whole numbers from 1 to 20 that differ within a trial: trial 5 gives 25 % 17 = 8, so
    // its responses are 9, 10, 11 and so on.
    for (int r = 1; r <= replications; ++r) text += " " + std::to_string(t * t % 17 + static_cast<std::size_t>(r));
    text += "\n";
  }
  return text;
}

// Two-level factors on `trials` (a power of 2) trials: factor f is the
// parity of the bits of t - 1 its mask picks, the mask f of an orthogonal
// array or, under DESIGN TYPE 2, bit f of a full factorial.
std::string twoLevel(int design, int factors, int trials, int replications) {
  std::vector<std::string> layout;
  for (int t = 0; t < trials; ++t) {
    std::string levels;
    for (int f = 1; f <= factors; ++f) {
      // Under design type 1 factor 3 has mask 3: for t = 5 (binary 101) the masked bits are 001,
      // parity 1, level 2. Under design type 2 its mask is 4, giving 100 and again level 2. For an
      // orthogonal array the number of factors must stay below that of the trials, or a mask picks
      // bits that t does not have and the factor loses its balance.
      const unsigned mask = design == 2 ? 1u << (f - 1) : static_cast<unsigned>(f);
      levels += static_cast<char>('1' + std::popcount(static_cast<unsigned>(t) & mask) % 2);
    }
    layout.push_back(levels);
  }
  return experiment(design, std::string(static_cast<std::size_t>(factors), '2'), layout, replications);
}

TEST(ExperimentFile, LimitsOfFactorsTrialsAndAnovaItems) {
  std::string problem;
  // The largest number of factors, with the largest number of replications: masks 1 to 21 fit into
  // the five bits of 32 trials, so the layout is balanced.
  EXPECT_TRUE(parseExperimentFile("T.EXP", twoLevel(1, 21, 32, 4), problem)) << problem;
  std::vector<std::string> ninetyNine;
  // The largest number of trials. 99 is odd, so a two-level factor could not be balanced; three
  // levels get 33 trials each.
  for (int t = 0; t < 99; ++t) ninetyNine.push_back(std::string(1, static_cast<char>('1' + t % 3)));
  EXPECT_TRUE(parseExperimentFile("T.EXP", experiment(1, "3", ninetyNine, 4), problem)) << problem;
  // Line 1 is DESIGN TYPE, factor f is on line 1 + f, trial t on line 1 + factors + t.
  EXPECT_EQ(problemOf(twoLevel(1, 22, 2, 1)), "T.EXP line 23: factor 22: at most 21 factors");
  EXPECT_EQ(problemOf(twoLevel(1, 2, 100, 1)), "T.EXP line 103: trial 100: at most 99 trials");
  // Design type 2 with replications: 5 factors give 5 + 10 + 1 = 16 items,
  // 6 give 6 + 15 + 1 = 22. With one replication only the factors count.
  EXPECT_TRUE(parseExperimentFile("T.EXP", twoLevel(2, 5, 32, 2), problem)) << problem;
  EXPECT_TRUE(parseExperimentFile("T.EXP", twoLevel(2, 6, 64, 1), problem)) << problem;
  // The same layout as in the accepted case above it, with 2 replications in place of 1: the
  // interaction items alone take it over the limit.
  EXPECT_EQ(problemOf(twoLevel(2, 6, 64, 2)),
            "T.EXP line 7: factor 6 (F6): with DESIGN TYPE 2 and 2 replications, 6 factors give 22 ANOVA items (the "
            "factors, their pairs and the higher-order row); at most 21");
}

TEST(ExperimentFile, AThreeLevelFactorOnAnIdleColumnNeedNotUseEveryLevelEvenly) {
  // Design type 4: level 2 in 4 of 8 trials (not a third) marks the idle
  // column, levels 1 and 2 in trials 1 to 4, 2 and 3 in trials 5 to 8; the
  // same layout under design type 1 is refused.
  const std::vector<std::string> layout = {"11", "12", "21", "22", "21", "22", "31", "32"};
  std::string problem;
  // Factor 1 holds level 1 twice, level 2 four times and level 3 twice. Design type 4 takes that
  // as an idle column; design type 1 wants equal counts, which 8 trials cannot give to 3 levels.
  EXPECT_TRUE(parseExperimentFile("T.EXP", experiment(4, "32", layout), problem)) << problem;
  EXPECT_EQ(problemOf(experiment(1, "32", layout)),
            "T.EXP line 2: factor 1 (F1): 8 trials cannot hold its 3 levels equally often; every level of a factor "
            "must be in equally many trials");
  // Two factors on the one idle column, each pair of their levels once in
  // each half; with 32 trials and trial 7 not at level 1 the halves are the
  // odd and the even trials.
  EXPECT_TRUE(parseExperimentFile(
      "T.EXP", experiment(4, "332", {"111", "122", "212", "221", "221", "232", "322", "331"}), problem))
      << problem;
  std::vector<std::string> oddEven;
  // The first four trials get levels 1, 2, 2, 3 for factor 1: odd-numbered trials hold 1 and 2,
  // even-numbered ones 2 and 3. Factor 2 changes every four trials, so within each half it meets
  // both levels of factor 1 equally often.
  for (int t = 0; t < 32; ++t) {
    const char within = static_cast<char>('1' + (t >> 1) % 2);  // 1 or 2 in a half
    oddEven.push_back(std::string(1, t % 2 == 0 ? within : static_cast<char>(within + 1)) +
                      static_cast<char>('1' + (t >> 2) % 2));
  }
  // Guards the condition the case rests on: trial 7 is index 6, and were it at level 1 the layout
  // would no longer be a test of halves made of odd and even trials.
  EXPECT_EQ(oddEven[6][0], '2');
  EXPECT_TRUE(parseExperimentFile("T.EXP", experiment(4, "32", oddEven), problem)) << problem;
}

struct Unbalanced {
  const char* what;
  std::string text;
  std::string message;
};

// The eight-trial array: each column balanced, each pair of columns too.
const std::vector<std::string> l8 = {"1111111", "1112222", "1221122", "1222211",
                                     "2121212", "2122121", "2211221", "2212112"};

// Takes the layout by value, so l8 and the other shared layouts stay as they are. t counts from 1
// and must be a trial of the layout; an empty `levels` removes that trial, as in with(l8, 8, ""),
// which leaves seven.
std::vector<std::string> with(std::vector<std::string> layout, std::size_t t, const std::string& levels) {
  if (levels.empty())
    layout.erase(layout.begin() + static_cast<std::ptrdiff_t>(t - 1));
  else
    layout[t - 1] = levels;
  return layout;
}

TEST(ExperimentFile, AnUnbalancedLayoutIsRefusedNamingTheFactor) {
  // The four rule texts are the common endings of the messages. The part before them names the
  // line, the factor and the counts, and is written out case by case.
  const std::string levelRule = "; every level of a factor must be in equally many trials";
  const std::string pairRule = "; every two factors must have each pair of their levels in equally many trials";
  const std::string idleRule =
      "; on an idle column (DESIGN TYPE 4) the first half of the trials holds levels 1 and 2, the second half "
      "levels 2 and 3, each in a quarter of the trials";
  const std::string fullRule =
      "; a full factorial (DESIGN TYPE 2) has every combination of the factors' levels in equally many trials";
  // Factor 1 runs 1, 1, 2, 2 and then 2, 2, 3, 3: the idle column pattern, with levels 1 and 2 in
  // trials 1 to 4 and 2 and 3 in trials 5 to 8. The cases below spoil one trial at a time.
  const std::vector<std::string> idle = {"1111", "1222", "2112", "2221", "2121", "2212", "3122", "3211"};
  // The third level follows from the first two: 1 when they are equal, 2 when not. Each pair of
  // columns is balanced, so this would pass as an orthogonal array, yet it has 4 of the 8
  // combinations and fails as a full factorial.
  const std::vector<std::string> halfFraction = {"111", "122", "212", "221"};
  std::vector<std::string> confounded = l8;
  // Column 3 becomes a copy of column 2. It stays balanced alone, so the refusal has to come from
  // the pair: level 1 meets level 1 in 4 trials, where 8 / 4 = 2 are due.
  for (std::string& t : confounded) t[2] = t[1];
  std::vector<std::string> twoHalves = halfFraction;
  // Eight trials can hold 8 combinations, so the test on the number of trials is passed and the
  // count of each combination must find the fault: 111 is there twice, not once.
  twoHalves.insert(twoHalves.end(), halfFraction.begin(), halfFraction.end());
  const std::vector<Unbalanced> cases = {
      {"the last trial missing", experiment(1, "2222222", with(l8, 8, "")),
       "T.EXP line 2: factor 1 (F1): 7 trials cannot hold its 2 levels equally often" + levelRule},
      {"a level twice as often as the other", withLine(9, "TRIAL: 11 | 7 8"),
       "T.EXP line 4: factor 1 (A): level 1 in 4 trials, not 3" + levelRule},
      {"a level in no trial", experiment(1, "3", {"1", "2", "1", "2", "1", "2"}),
       "T.EXP line 2: factor 1 (F1): level 3 is set in no trial"},
      {"column 3 the same as column 2", experiment(1, "2222222", confounded),
       "T.EXP line 4: factor 3 (F3), with factor 2 (F2): level 1 of factor 2 with level 1 of factor 3 in 4 trials, "
       "not 2" +
           pairRule},
      {"a pair of levels short", experiment(1, "22", {"11", "12", "21", "22", "11", "22"}),
       "T.EXP line 3: factor 2 (F2), with factor 1 (F1): 6 trials cannot hold each of the 4 pairs of their levels "
       "equally often" +
           pairRule},
      {"idle: level 3 in the first half", experiment(4, "3222", with(idle, 2, "3222")),
       "T.EXP line 7: trial 2, factor 1 (F1): level 3 in trials 1 to 4" + idleRule},
      {"idle: level 1 in the second half", experiment(4, "3222", with(idle, 8, "1211")),
       "T.EXP line 13: trial 8, factor 1 (F1): level 1 in trials 5 to 8" + idleRule},
      {"idle: a half not split evenly", experiment(4, "3222", with(idle, 2, "2222")),
       "T.EXP line 2: factor 1 (F1), on an idle column: level 1 in 1 of trials 1 to 4, not 2" + idleRule},
      {"idle: six trials", experiment(4, "32", {"11", "22", "22", "21", "31", "32"}),
       "T.EXP line 2: factor 1 (F1), on an idle column: 6 trials do not make four equal quarters" + idleRule},
      {"idle: a factor following the level within each half",
       experiment(4, "32", {"11", "11", "22", "22", "21", "21", "32", "32"}),
       "T.EXP line 3: factor 2 (F2), with factor 1 (F1): level 1 of factor 1 in trials 1 to 4 with level 1 of "
       "factor 2 in 2 trials, not 1" +
           pairRule},
      {"full factorial: half of the combinations", experiment(2, "222", halfFraction, 2),
       "T.EXP line 4: factor 3 (F3): 4 trials cannot hold the 8 combinations of the levels of factors 1 to 3 "
       "equally often" +
           fullRule},
      {"full factorial: one half twice", experiment(2, "222", twoHalves, 2),
       "T.EXP line 4: factor 3 (F3): levels 111 of factors 1 to 3 in 2 trials, not 1" + fullRule},
  };
  for (const Unbalanced& c : cases) EXPECT_EQ(problemOf(c.text), c.message) << c.what;
  // Balanced layouts are taken: the array, the idle column, a full
  // factorial, three levels against two.
  std::string problem;
  EXPECT_TRUE(parseExperimentFile("T.EXP", experiment(1, "2222222", l8, 2), problem)) << problem;
  EXPECT_TRUE(parseExperimentFile("T.EXP", experiment(4, "3222", idle, 2), problem)) << problem;
  EXPECT_TRUE(parseExperimentFile("T.EXP", twoLevel(2, 3, 8, 2), problem)) << problem;
  // Six trials give each of the three levels 2 trials, each of the two levels 3, and each of the 6
  // pairs exactly 1.
  EXPECT_TRUE(parseExperimentFile("T.EXP", experiment(1, "32", {"11", "21", "31", "12", "22", "32"}), problem))
      << problem;
}

TEST(ExperimentFile, TheTextsTogetherMustFitTheBlock) {
  // Responses of any length: two of 33000 characters in the last trial.
  const std::string longNumber = "1." + std::string(32998, '0');
  EXPECT_EQ(problemOf(withLine(11, "TRIAL: 22 | " + longNumber + " " + longNumber)),
            "T.EXP line 11: texts: the experiment's texts pass 65535 characters");
}

struct TooLong {
  int line;  // of the small experiment; 0 appends
  std::string replacement;
  std::string message;
};

TEST(ExperimentFile, TextsLongerThanTheReportsGiveThemAreRefusedByField) {
  // The widths: the panel of the response plots from column 64, the
  // printed header's columns 20, 60 and 26, the report columns of names and
  // setups.
  const std::vector<TooLong> cases = {
      {1, "EXPERIMENT ID: " + std::string(18, 'I'),
       "T.EXP line 1: EXPERIMENT ID: 18 characters; the screens and reports give it 17"},
      {0, "DEPARTMENT: BODY SHOP ENGINEERING",
       "T.EXP line 12: DEPARTMENT: 21 characters; the screens and reports give it 19"},
      {0, "SET UP BY: " + std::string(20, 'S'),
       "T.EXP line 12: SET UP BY: 20 characters; the screens and reports give it 19"},
      {0, "RECORDED BY: " + std::string(20, 'R'),
       "T.EXP line 12: RECORDED BY: 20 characters; the screens and reports give it 19"},
      {0, "RESPONSE: TENSILE SHEAR STRENGTH",
       "T.EXP line 12: RESPONSE: 22 characters; the screens and reports give it 17"},
      {0, "UNITS: " + std::string(18, 'U'), "T.EXP line 12: UNITS: 18 characters; the screens and reports give it 17"},
      {0, "SAMPLING METHOD: 2 COUPONS PER TRIAL, PULLED ON THE SAME TESTER",
       "T.EXP line 12: SAMPLING METHOD: 46 characters; the screens and reports give it 21"},
      {0, "FIXED SETUP: " + std::string(56, 'F'),
       "T.EXP line 12: FIXED SETUP: 56 characters; the screens and reports give it 55"},
      {0, "special instructions: " + std::string(56, 'X'),
       "T.EXP line 12: SPECIAL INSTRUCTIONS: 56 characters; the screens and reports give it 55"},
      {4, "FACTOR: " + std::string(21, 'N') + " | 2 | LOW | HIGH",
       "T.EXP line 4: factor 1, name: 21 characters; the screens and reports give it 20"},
      {5, "FACTOR: B | 3 | X | 0.10 MM/REV | Z",
       "T.EXP line 5: factor 2 (B), setup of level 2: 11 characters; the screens and reports give it 10"},
  };
  for (const TooLong& c : cases) {
    const std::string text = c.line ? withLine(c.line, c.replacement) : smallExperiment + c.replacement + "\n";
    // Most texts are one character over the width, so a limit that is off by one fails here or in
    // the accepted text below. The key written in small letters is reported in capitals.
    EXPECT_EQ(problemOf(text), c.message) << c.replacement;
  }
  // Each at its width is taken; UTF-8 counts as the code page 437 characters
  // it becomes ("\xc2\xb0" is one).
  std::string text = withLine(1, "EXPERIMENT ID: " + std::string(16, 'I') + "\xc2\xb0");
  // Each header is filled to exactly its width, the counterpart of the refusals above: 19 for the
  // department and the two names, 17 for the response and its units, 21 for the sampling method,
  // 55 for the two long texts.
  text += "DEPARTMENT: " + std::string(19, 'D') + "\nSET UP BY: " + std::string(19, 'S') +
          "\nRECORDED BY: " + std::string(19, 'R') + "\nRESPONSE: " + std::string(17, 'P') +
          "\nUNITS: " + std::string(17, 'U') + "\nSAMPLING METHOD: " + std::string(21, 'M') +
          "\nFIXED SETUP: " + std::string(55, 'F') + "\nSPECIAL INSTRUCTIONS: " + std::string(55, 'X') + "\n";
  text.replace(text.find("FACTOR: A | 2 | LOW | HIGH"), 26,
               "FACTOR: " + std::string(20, 'N') + " | 2 | 0.10 MM/RV | -");
  std::string problem;
  EXPECT_TRUE(parseExperimentFile("T.EXP", text, problem)) << problem;
}

}  // namespace
