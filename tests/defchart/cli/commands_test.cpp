// The commands as typed: usage errors, help and version, and the listings
// of the demo's part directory and studies.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "support/dir_snapshot.h"

namespace defchart::cli::testing {
namespace {

using Json = nlohmann::json;
using qc::testing::snapshot;

// Runs commands against a fresh copy of the demo data and checks the exit status, which stream the
// words go to, and the words themselves. cliOn adds the data path to the arguments, while plain
// cli is used where no data is needed, as for help and version. Results go to standard output with
// status 0; errors go to standard error and leave standard output empty, with status 2 for a wrong
// command line and 1 for a request the data cannot meet.
class Commands : public CliTest {};

TEST_F(Commands, UsageErrorsExitWith2AndTouchNothing) {
  // The file itself is well formed, so the import cases below can only fail because of their
  // options.
  const std::string csv = writeFile("t.csv", "date,size,defective\r\n10-01-2026,200,9\r\n");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"studies"},  // no --part
      {"export"},   // no --part
      {"export", "--part", "1", "--format", "xml"},
      {"export", "--part", "1", "--format", "csv"},  // CSV holds one study
      {"export", "--part", "10000"},
      {"import", "--study", "1", csv},  // no --part for a CSV
      {"import", "--part", "1", csv},   // no study for a CSV
      {"import", "--part", "1", "--study", "1", "--new-study", csv},
      {"import", "--part", "1", "--study", "1"},  // no file
      {"parts", "--colour"},
      {"--colour", "parts"},
  };
  // The cases share one data directory, and a single comparison after the loop shows that none of
  // them changed it.
  const auto before = snapshot(data);
  for (const auto& args : cases) {
    std::string shown;
    for (const std::string& a : args) shown += " " + a;
    SCOPED_TRACE("defchart" + shown);
    // The data path is appended even to the empty case, so what that one tests is a command line
    // with an option but no command.
    const CliRun run = cliOn(data, args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // The pattern has to match the whole of standard error: the cause first, then the hint as the
    // last line.
    EXPECT_TRUE(globMatch("defchart: *\nRun 'defchart --help' for the commands.\n", run.err)) << run.err;
  }
  EXPECT_EQ(snapshot(data), before);
  // An unknown command is reported in the same words when no data path is given.
  EXPECT_EQ(cli({"frobnicate"}).err,
            "defchart: unknown command \"frobnicate\"\nRun 'defchart --help' for the commands.\n");
}

TEST_F(Commands, HelpAndVersionGoToStandardOutput) {
  const CliRun help = cli({"--help"});
  EXPECT_EQ(help.status, 0);
  // Only the command names are looked for, so the wording of the help can change without breaking
  // the test.
  for (const char* command : {"parts", "studies", "export", "import"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  EXPECT_EQ(help.err, "");
  const CliRun importHelp = cli({"import", "--help"});
  EXPECT_EQ(importHelp.status, 0);
  EXPECT_NE(importHelp.out.find("--new-study"), std::string::npos);

  const CliRun version = cli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(globMatch("defchart *\n", version.out)) << version.out;
  EXPECT_EQ(version.err, "");
}

TEST_F(Commands, PartsAsTextAndJson) {
  const CliRun text = cliOn(data, {"parts"});
  ASSERT_EQ(text.status, 0) << text.err;
  // The text is compared exactly, column widths included. A deleted part shows its number and
  // status only, and its line ends there without trailing blanks.
  EXPECT_EQ(text.out,
            "PART  STATUS   PART NUMBER      DESCRIPTION      CATEGORIES  STUDIES\n"
            "   1  in use   BRACKET-100      STEEL BRACKET    5 of 20     2\n"
            "   2  in use   GASKET-7         RUBBER GASKET    0 of 0      1\n"
            "   3  deleted\n"
            "   4  in use   HOUSING-22       PUMP HOUSING     12 of 40    2\n");
  EXPECT_EQ(text.err, "");

  const CliRun json = cliOn(data, {"parts", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const Json parts = Json::parse(json.out);
  const Json expected = Json::parse(R"({"parts": [
      {"part": 1, "status": "Y", "partNumber": "BRACKET-100", "description": "STEEL BRACKET",
       "categoriesUsed": 5, "categoriesReserved": 20, "studies": 2},
      {"part": 2, "status": "Y", "partNumber": "GASKET-7", "description": "RUBBER GASKET",
       "categoriesUsed": 0, "categoriesReserved": 0, "studies": 1},
      {"part": 3, "status": "D"},
      {"part": 4, "status": "Y", "partNumber": "HOUSING-22", "description": "PUMP HOUSING",
       "categoriesUsed": 12, "categoriesReserved": 40, "studies": 2}]})");
  // Comparing parsed values ignores spacing and the order of keys, but the order of the parts
  // still counts. Part 3 must lack the other fields altogether, not hold them empty.
  EXPECT_EQ(parts, expected) << parts.dump(2);
}

TEST_F(Commands, StudiesAsTextAndJson) {
  const CliRun text = cliOn(data, {"studies", "--part", "4"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out,
            "STUDY  STATUS   START DATE  SAMPLES\n"
            "    1  deleted\n"
            "    2  in use   12-01-2026  20\n");

  struct Case {
    int part;
    const char* expected;
  };
  // The two forms treat a deleted study differently: the text stops after its status, while the
  // JSON keeps startDate as an empty string and samples as 0, so every study object has the same
  // keys.
  const Case cases[] = {
      {1, R"({"part": 1, "studies": [{"study": 1, "status": "Y", "startDate": "10-01-2026", "samples": 30},
                                    {"study": 2, "status": "Y", "startDate": "11-02-2026", "samples": 25}]})"},
      {2, R"({"part": 2, "studies": [{"study": 1, "status": "Y", "startDate": "09-01-2026", "samples": 25}]})"},
      {4, R"({"part": 4, "studies": [{"study": 1, "status": "D", "startDate": "", "samples": 0},
                                    {"study": 2, "status": "Y", "startDate": "12-01-2026", "samples": 20}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("part " + std::to_string(c.part));
    const CliRun json = cliOn(data, {"studies", "--part", std::to_string(c.part), "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out), Json::parse(c.expected)) << json.out;
  }
}

TEST_F(Commands, AStudiesListingOfAPartNotInUseIsRefused) {
  // Part 3 is deleted and part 5 is not in the directory. Both numbers are valid as typed, so the
  // status is 1 and not the 2 that --part 10000 gets.
  for (const char* part : {"3", "5"}) {
    SCOPED_TRACE(part);
    const CliRun run = cliOn(data, {"studies", "--part", part});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // The message must name both the directory file PA-LIB and the part asked for.
    EXPECT_TRUE(globMatch("defchart: */PA-LIB: *part " + std::string(part) + "*\n", run.err)) << run.err;
  }
}

}  // namespace
}  // namespace defchart::cli::testing
