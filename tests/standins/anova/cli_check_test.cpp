// `anova check`: what `anova FILE` refuses is refused by file, line and
// factor, every demo experiment passes, nothing is written; and the usage
// errors, the help and which arguments are the command line's at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace anova::testing {
namespace {

namespace fs = std::filesystem;

class AnovaCheck : public AnovaCliTest {};

TEST_F(AnovaCheck, EveryDemoExperimentPasses) {
  // Paired by index with demoExperiments(): summaries[i] belongs to names[i], so a demo added
  // there needs its summary here at the same place, or the loop reads past the end of this list.
  const std::vector<std::string> summaries = {
      "FULL-2X2X2.EXP: 3 factors, 8 trials, 2 replications, design type 2 (full factorial): balanced; criteria 1 "
      "and 2\n",
      "IDLE-COL.EXP: 4 factors, 8 trials, 2 replications, design type 4 (idle column): balanced; criteria 1 and 2\n",
      "L8-NOISE.EXP: 4 factors, 8 trials, 4 replications, design type 1 (orthogonal array): balanced; criteria 1, "
      "2 and 3\n",
      "L8-SEVEN.EXP: 7 factors, 8 trials, 2 replications, design type 1 (orthogonal array): balanced; criteria 1 "
      "and 2\n",
      "L9-FOUR.EXP: 4 factors, 9 trials, 2 replications, design type 1 (orthogonal array): balanced; criteria 1 and "
      "2\n",
  };
  const std::vector<std::string> names = demoExperiments();
  for (std::size_t i = 0; i < names.size(); ++i) {
    copyDemo(names[i]);
    const CliRun run = cli({"check", names[i]});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, summaries[i]);
  }
  EXPECT_FALSE(fs::exists(work / "EXPT.BLK"));
}

TEST_F(AnovaCheck, AnIncompleteOrUnbalancedLayoutIsRefusedByLineAndFactor) {
  struct Refused {
    const char* what;
    std::string text;
    std::string message;
  };
  const std::string head =
      "EXPERIMENT ID: T-2\nDESIGN TYPE: 1\nFACTOR: TEMP | 2 | LOW | HIGH\nFACTOR: TIME | 2 | "
      "SHORT | LONG\n";
  const std::vector<Refused> cases = {
      {"a trial missing", head + "TRIAL: 11 | 1 2\nTRIAL: 12 | 3 4\nTRIAL: 21 | 5 6\n",
       "anova: T.EXP:3: factor 1 (TEMP): 3 trials cannot hold its 2 levels equally often; every level of a factor "
       "must be in equally many trials\n"},
      {"a level twice as often", head + "TRIAL: 11 | 1 2\nTRIAL: 12 | 3 4\nTRIAL: 21 | 5 6\nTRIAL: 12 | 7 8\n",
       "anova: T.EXP:3: factor 1 (TEMP): level 1 in 3 trials, not 2; every level of a factor must be in equally "
       "many trials\n"},
      {"the two columns the same", head + "TRIAL: 11 | 1 2\nTRIAL: 11 | 3 4\nTRIAL: 22 | 5 6\nTRIAL: 22 | 7 8\n",
       "anova: T.EXP:4: factor 2 (TIME), with factor 1 (TEMP): level 1 of factor 1 with level 1 of factor 2 in 2 "
       "trials, not 1; every two factors must have each pair of their levels in equally many trials\n"},
      {"a level the factor does not have", head + "TRIAL: 11 | 1 2\nTRIAL: 13 | 3 4\n",
       "anova: T.EXP:6: trial 2, factor 2: level 3 but the factor has 2 levels\n"},
      {"no trials", head, "anova: T.EXP: no TRIAL lines; an experiment has 1 to 99 trials\n"},
  };
  // The second case sets TEMP to 1, 1, 2, 1: level 1 in 3 trials where 4 / 2 = 2 are due. In the
  // third both columns are balanced alone, but the pair 1 with 1 is in 2 trials where 4 / (2 * 2)
  // = 1 is due.
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    writeText("T.EXP", c.text);
    const CliRun run = cli({"check", "T.EXP"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.message);
  }
  const CliRun missing = cli({"check", "NONE.EXP"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "anova: NONE.EXP: file not found\n");
  EXPECT_FALSE(fs::exists(work / "EXPT.BLK"));
}

TEST_F(AnovaCheck, UsageErrorsExitWithTwo) {
  copyDemo("L8-SEVEN.EXP");
  // Complete but for --format: with({}) is thus the missing-option case, and the other calls of
  // with() add one fault to an otherwise good request.
  const std::vector<std::string> report{"report", "L8-SEVEN.EXP", "--criterion", "1", "--report", "all"};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = report;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  struct Usage {
    std::vector<std::string> args;
    std::string message;  // the first line of standard error
  };
  const std::vector<Usage> cases = {
      {{"check"}, "anova: FILE is required"},
      {{"check", "A.EXP", "B.EXP"}, "anova: The following argument was not expected: B.EXP"},
      {{"check", "--bogus", "L8-SEVEN.EXP"}, "anova: The following argument was not expected: --bogus"},
      {{"report", "L8-SEVEN.EXP", "--report", "all", "--format", "text"}, "anova: --criterion is required"},
      {with({}), "anova: --format is required"},
      {with({"--format", "csv"}), "anova: --format: csv not in {text,json,pdf}"},
      {{"report", "L8-SEVEN.EXP", "--criterion", "4", "--report", "all", "--format", "text"},
       "anova: --criterion: Value 4 not in range 1 to 3"},
      {{"report", "L8-SEVEN.EXP", "--criterion", "1", "--report", "plots", "--format", "text"},
       "anova: --report: plots not in {averages,anova,optimum,all}"},
      {with({"--format", "text", "--pool", "1,,2"}),
       "anova: --pool: \"1,,2\": ANOVA item numbers from 1 up, separated by commas"},
      {with({"--format", "text", "--pool", "0"}),
       "anova: --pool: \"0\": ANOVA item numbers from 1 up, separated by commas"},
      {with({"--format", "pdf"}), "anova: --output: --format pdf needs --output FILE (- for standard output)"},
  };
  for (const Usage& u : cases) {
    std::string shown;
    for (const std::string& a : u.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const CliRun run = cli(u.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), u.message);
    EXPECT_NE(run.err.find("Run 'anova --help' for the commands."), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(work / "EXPT.BLK"));
}

TEST_F(AnovaCheck, EveryCommandHasHelp) {
  // The first element spells out its type because the bare braced lists after it give the compiler
  // nothing to deduce the element type from.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"check", "--help"}, {"report", "--help"}}) {
    const CliRun run = cli(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Usage: anova"), std::string::npos) << run.out;
  }
  EXPECT_NE(cli({"report", "--help"}).out.find("--pool"), std::string::npos);
  EXPECT_EQ(cli({"--version"}).out.substr(0, 6), "anova ");
}

TEST(AnovaCommandLine, OnlyTheCommandsLeaveTheScreens) {
  struct Args {
    std::vector<std::string> args;
    bool commandLine;
  };
  // The match is on the exact word: CHECK and ./check go to the screens, so a file named like a
  // command is not taken for it when given with a path.
  const std::vector<Args> cases = {
      {{}, false},           {{"L8-SEVEN.EXP"}, false}, {{"./check"}, false}, {{"CHECK"}, false},
      {{"check"}, true},     {{"report", "X"}, true},   {{"--help"}, true},   {{"-h"}, true},
      {{"--version"}, true},
  };
  for (const Args& c : cases) {
    std::vector<std::string> words{"anova"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, which must therefore be complete before this
    // loop; a later insertion could move them. The closing null is not counted in the size passed
    // on.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    EXPECT_EQ(cli::isCommandLine(static_cast<int>(words.size()), argv.data()), c.commandLine)
        << (c.args.empty() ? "(none)" : c.args[0]);
  }
}

}  // namespace
}  // namespace anova::testing
