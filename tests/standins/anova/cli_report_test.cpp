// `anova report`: for every demo experiment, criterion and a few poolings,
// the text is the report program's printout of the same reports (driven
// headless through its screens, F10 on each), the printer bytes are the same
// bytes, the JSON numbers are its calculation's, and the PDF has its pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "doeview/analysis/significance.h"
#include "doeview/shell/startup.h"
#include "doeview/state.h"
#include "runtime/headless.h"
#include "runtime/print/plain_text.h"
#include "standins/anova/anova.h"
#include "standins/anova/cli/experiment_input.h"
#include "standins/anova/cli/report_calc.h"
#include "standins/anova/cli/report_print.h"
#include "tests/support/pdf_probe.h"

namespace anova::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What the report program printed and calculated in one run.
struct Printout {
  // The raw printer output of the whole run: the averages, the ANOVA table and the optimum in the
  // order they were printed, still to be cut up by reportsOf().
  std::string bytes;
  doeview::AnalysisResults results;
  doeview::OptimalCombination optimum;
};

struct Case {
  std::string experiment;
  int criterion;
  // No value means that the pooling screen is not opened and --pool is not given; an empty list
  // means that the screen is opened and left with no item marked. The two are different cases and
  // must stay distinguishable.
  std::optional<std::vector<int>> pool;
};

// The quotes keep an empty pool visible in a failure trace: {2, 3} shows as pool "2,3", an empty
// list as pool "", and no pooling as nothing.
std::string describe(const Case& c) {
  std::string s = c.experiment + " criterion " + std::to_string(c.criterion);
  if (c.pool) {
    s += " pool \"";
    for (std::size_t i = 0; i < c.pool->size(); ++i) s += (i ? "," : "") + std::to_string((*c.pool)[i]);
    s += "\"";
  }
  return s;
}

std::vector<std::string> poolArgs(const Case& c) {
  // An empty list does not stop here: it goes on to give --pool with an empty argument, which is
  // how the command line expresses a pooling screen left unmarked.
  if (!c.pool) return {};
  std::string list;
  for (std::size_t i = 0; i < c.pool->size(); ++i) list += (i ? "," : "") + std::to_string((*c.pool)[i]);
  return {"--pool", list};
}

// The printed reports one after the other, each with its form feed.
std::vector<std::string> reportsOf(const std::string& bytes) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t ff = bytes.find('\f', start);
    // A last report without a form feed still becomes a part: ff is set to the last byte, so the
    // cut runs to the end and the loop stops. "a\fb" gives "a\f" and "b".
    if (ff == std::string::npos) ff = bytes.size() - 1;
    parts.push_back(bytes.substr(start, ff + 1 - start));
    start = ff + 1;
  }
  return parts;
}

// JSON numbers are read as double, while the results are compared in single precision; narrowing
// first lets the tests use exact equality. A null makes get<double>() throw, so call this only for
// members that hold a number.
float real(const json& v) { return static_cast<float>(v.get<double>()); }

class AnovaReport : public AnovaCliTest {
 protected:
  // The demo experiments are all copied here, so a test of this class must not call copyDemo() for
  // one of them again: copy_file without options fails when the target exists. Both programs are
  // installed because printedByTheReportProgram() goes from one to the other and back.
  void SetUp() override {
    AnovaCliTest::SetUp();
    installProgram("doeview");
    installProgram("anova");
    installFTable();
    std::filesystem::copy_file(demoDirectory / "EXPT.CNF", work / "EXPT.CNF");
    for (const std::string& name : demoExperiments()) copyDemo(name);
  }

  // The experiment handed over by `anova FILE`, then the report program
  // through its screens: the criterion, the table of averages printed, the
  // ANOVA results (pooled on the pooling screen when asked), printed, the
  // optimal combination printed, and the way back.
  Printout printedByTheReportProgram(const Case& c) {
    {
      // This runtime ends with the block, and the report program below gets a new one, so no
      // object made here carries the experiment over to it.
      rt::Runtime r;
      r.programDirectory = bin.string();
      // An empty key script: with a good file argument the program must hand over without waiting
      // for a key.
      rt::useHeadlessConsole(r, "");
      const rt::RunOutcome out = rt::runHeadless(r, [&] { anova::runAnova(r, {c.experiment}); });
      EXPECT_TRUE(out.handedOver && out.handedOverTo == "doeview");
    }
    // The first F10 prints the averages; the two in the closing keys print the ANOVA table and the
    // optimum. That makes three reports, in the order the tests index them.
    std::string keys = std::to_string(c.criterion) + "{ENTER}1{ENTER}{F10}{ESC}3{ENTER}{PGDN}{PGDN}";
    if (c.pool) {
      // The largest item number decides how many digits are typed; max_element on an empty list
      // gives end(), which must not be dereferenced, hence the 0.
      const int last = c.pool->empty() ? 0 : *std::max_element(c.pool->begin(), c.pool->end());
      keys += "{F9}";
      // One digit for each item up to the last pooled one, 1 to pool and 0 to leave: {4, 6, 7}
      // types 0001011 and {7} types 0000001. An empty list types no digit and goes straight to
      // Enter.
      for (int item = 1; item <= last; ++item) keys += std::count(c.pool->begin(), c.pool->end(), item) ? "1" : "0";
      keys += "{ENTER}{PGDN}{PGDN}";
    }
    keys += "{F10}{PGDN}{PGDN}{F1}{F10}{ESC}{PGDN}{PGDN}{ESC}{ESC}{ESC}";
    rt::Runtime r;
    r.programDirectory = bin.string();
    // The same date as in cli() and printedByTheCommand(), so the comparison of the printouts does
    // not depend on the day of the run.
    r.fixedDate = fixedDate;
    r.printer.setting = {};
    // Declared outside the lambda because the results and the optimum are read from it after the
    // run has ended.
    doeview::Doeview st(r);
    rt::useHeadlessConsole(r, keys);
    const rt::RunOutcome out = rt::runHeadless(r, [&] { doeview::startProgram(st); });
    // Going back to anova shows that the key script was followed to its end; with a key too many
    // or too few the printout could come from other screens.
    EXPECT_TRUE(out.handedOver && out.handedOverTo == "anova") << "the report program did not go back";
    return {r.printer.bytes, st.results, st.optimum};
  }

  // Without --output the report goes to standard output, where cli() captures it. That suits text
  // and json; pdf is refused without --output, so the PDF test builds its own arguments.
  CliRun report(const Case& c, const std::string& which, const std::string& format) {
    std::vector<std::string> args{"report",   c.experiment, "--criterion", std::to_string(c.criterion),
                                  "--report", which,        "--format",    format};
    for (const std::string& a : poolArgs(c)) args.push_back(a);
    return cli(args);
  }

  // The printer bytes of the command's calculation and printing.
  std::string printedByTheCommand(const Case& c) {
    rt::Runtime r;
    r.programDirectory = bin.string();
    r.fixedDate = fixedDate;
    // The session carries the data from step to step: printReports() is given nothing but the
    // session and three flags, so reading and calculating must come before it on the same session.
    cli::Session s(r);
    const cli::ExperimentInput input = cli::readExperimentInput(s, c.experiment);
    cli::ReportRequest request;
    request.criterion = c.criterion;
    request.pool = c.pool;
    EXPECT_TRUE(cli::calculateReports(s, c.experiment, input.block, request).empty());
    return cli::printReports(s, {true, true, true});
  }

  static std::vector<Case> cases() {
    std::vector<Case> all;
    for (const std::string& name : demoExperiments()) {
      // Criterion 3 needs four replications, which L8-NOISE.EXP alone among the demos has; the
      // others have two and would be refused.
      const int criteria = name == "L8-NOISE.EXP" ? 3 : 2;
      for (int criterion = 1; criterion <= criteria; ++criterion) {
        // Each pair of experiment and criterion runs unpooled and with items 2 and 3 pooled: four
        // demos with 2 criteria and one with 3 make 11 pairs, 22 cases, and the three added below
        // make 25.
        all.push_back({name, criterion, std::nullopt});
        all.push_back({name, criterion, std::vector<int>{2, 3}});
      }
    }
    // The interactions and the higher-order row of the full factorial, the
    // last factor of the array alone, and the pooling screen left with Enter
    // and no item marked.
    all.push_back({"FULL-2X2X2.EXP", 1, std::vector<int>{4, 6, 7}});
    all.push_back({"L8-SEVEN.EXP", 2, std::vector<int>{7}});
    all.push_back({"L8-SEVEN.EXP", 1, std::vector<int>{}});
    return all;
  }
};

TEST_F(AnovaReport, TheTextIsWhatTheReportProgramPrintsForEveryDemoExperiment) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(describe(c));
    const Printout printed = printedByTheReportProgram(c);
    const std::vector<std::string> reports = reportsOf(printed.bytes);
    // Stops here on a wrong count, since reports[k] is read up to index 2 below.
    ASSERT_EQ(reports.size(), 3u);
    // Compared as raw bytes too, so that a difference which plainText() does not carry into the
    // text still shows.
    EXPECT_EQ(printedByTheCommand(c), printed.bytes);
    const CliRun all = report(c, "all", "text");
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.err, "");
    EXPECT_EQ(all.out, rt::printing::plainText(printed.bytes));
    const char* names[] = {"averages", "anova", "optimum"};
    // A report asked for alone must equal its own slice of the full printout, so the choice of
    // reports may not change what stands in one of them.
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_EQ(report(c, names[k], "text").out, rt::printing::plainText(reports[k])) << names[k];
  }
}

TEST_F(AnovaReport, TheJsonNumbersAreTheReportProgramsCalculation) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(describe(c));
    const Printout printed = printedByTheReportProgram(c);
    const doeview::AnalysisResults& r = printed.results;
    const CliRun run = report(c, "all", "json");
    // Parsing needs a successful run: json::parse throws on the empty output of a refused one,
    // which would hide the message.
    ASSERT_EQ(run.status, 0) << run.err;
    const json doc = json::parse(run.out);
    EXPECT_EQ(doc["criterion"], c.criterion);
    EXPECT_EQ(doc["analysisReplications"], static_cast<int>(r.analysisReplications));

    const int factors = doc["factors"];
    ASSERT_EQ(doc["averages"].size(), static_cast<std::size_t>(factors));
    // The results count factors and levels from 1, the JSON arrays from 0: level 2 of factor 1 is
    // averages[0].levels[1] here and levelAverage[1][2] there.
    for (int f = 1; f <= factors; ++f) {
      const json& levels = doc["averages"][static_cast<std::size_t>(f - 1)]["levels"];
      for (std::size_t l = 1; l <= levels.size(); ++l)
        EXPECT_EQ(real(levels[l - 1]["average"]), r.levelAverage[static_cast<std::size_t>(f)][l]) << f << "/" << l;
    }

    const json& a = doc["anova"];
    // Decided from the report program's own results. Where it is false the F values,
    // significances, pure sums and contributions are not compared, only the flag that says so.
    const bool computed = doeview::fValuesComputable(r);
    EXPECT_EQ(real(a["grandMean"]), r.grandMean);
    EXPECT_EQ(real(a["correctionFactor"]), r.correctionFactor);
    EXPECT_EQ(a["fValuesComputed"], computed);
    ASSERT_EQ(a["items"].size(), static_cast<std::size_t>(r.itemCount));
    for (const json& row : a["items"]) {
      const int item = row["item"];
      // The row's own item number, not its position, picks the entry to compare with, and is used
      // unshifted.
      const auto i = static_cast<std::size_t>(item);
      SCOPED_TRACE("item " + std::to_string(item));
      EXPECT_EQ(real(row["sumOfSquares"]), r.itemSS[i]);
      EXPECT_EQ(row["dof"], static_cast<int>(r.itemDF[i]));
      EXPECT_EQ(real(row["variance"]), r.itemMS[i]);
      EXPECT_EQ(row["pooled"], doeview::itemPooled(r, item));
      if (computed) {
        EXPECT_EQ(real(row["f"]), r.itemF[i]);
        EXPECT_EQ(row["significanceIndex"], r.itemSignificance[i]);
        EXPECT_EQ(real(row["pureSumOfSquares"]), r.itemPureSS[i]);
        EXPECT_EQ(real(row["percentContribution"]), doeview::itemContribution(r, item));
      }
    }
    EXPECT_EQ(real(a["error"]["sumOfSquares"]), r.errorSS);
    EXPECT_EQ(a["error"]["dof"], static_cast<int>(r.errorDF));
    EXPECT_EQ(real(a["error"]["variance"]), r.errorMS);
    EXPECT_EQ(a["error"]["pooled"], r.pooledFlag == 1);
    if (computed) {
      EXPECT_EQ(real(a["error"]["percentContribution"]), doeview::errorContribution(r));
    }
    EXPECT_EQ(real(a["total"]["sumOfSquares"]), r.totalSS);
    EXPECT_EQ(a["total"]["dof"], static_cast<int>(r.totalDF));

    const json& o = doc["optimum"];
    const doeview::OptimalCombination& opt = printed.optimum;
    EXPECT_EQ(real(o["predicted"]), opt.predictedOptimum);
    // The confidence limits are numbers here because SetUp() installs the F-TABLE; without it they
    // are null and real() would throw.
    EXPECT_EQ(real(o["confidence95"]["lower"]), opt.lower95);
    EXPECT_EQ(real(o["confidence95"]["upper"]), opt.upper95);
    EXPECT_EQ(real(o["confidence99"]["lower"]), opt.lower99);
    EXPECT_EQ(real(o["confidence99"]["upper"]), opt.upper99);
    std::string levels;
    // Rebuilds the report program's string of optimal levels, one character per factor: a chosen
    // level as its digit, P for a pooled factor, 0 otherwise. Level 2, pooled and neither give
    // "2P0".
    for (const json& f : o["factors"])
      levels += f["choice"] == "level"    ? static_cast<char>('0' + f["level"].get<int>())
                : f["choice"] == "pooled" ? 'P'
                                          : '0';
    EXPECT_EQ(levels, opt.optimalLevels);
  }
}

TEST_F(AnovaReport, PoolingMovesTheItemsIntoTheErrorAsThePoolingScreenDoes) {
  const Case plain{"L8-SEVEN.EXP", 1, std::nullopt};
  const Case pooled{"L8-SEVEN.EXP", 1, std::vector<int>{6, 7}};
  const json before = json::parse(report(plain, "anova", "json").out)["anova"];
  const json after = json::parse(report(pooled, "anova", "json").out)["anova"];
  EXPECT_EQ(before["pooledItems"], nullptr);
  EXPECT_EQ(after["pooledItems"], json::array({6, 7}));
  // Items 6 and 7 are two-level factors with 1 degree of freedom each, so the error gains 2.
  EXPECT_EQ(after["error"]["dof"].get<int>(), before["error"]["dof"].get<int>() + 2);
  // Exact equality of single-precision sums depends on the order of adding: the error first, then
  // item 6 (index 5), then item 7 (index 6).
  EXPECT_EQ(real(after["error"]["sumOfSquares"]), real(before["error"]["sumOfSquares"]) +
                                                      real(before["items"][5]["sumOfSquares"]) +
                                                      real(before["items"][6]["sumOfSquares"]));
  EXPECT_EQ(after["items"][5]["pooled"], true);
  EXPECT_EQ(after["items"][0]["pooled"], false);
  // Item 1 keeps its own variance, but its F ratio is formed with the error variance, which the
  // pooling has changed.
  EXPECT_NE(after["items"][0]["f"], before["items"][0]["f"]);
  // The printed table: POOLED in the F column, the error marked.
  const std::string text = report(pooled, "anova", "text").out;
  EXPECT_NE(text.find("   6  SQUEEZE TIME           0.075684    1   0.075684 POOLED\n"), std::string::npos) << text;
  EXPECT_NE(text.find("      ERROR  (POOLED)"), std::string::npos);
  // Pooled factors take no part in the optimum.
  const json optimum = json::parse(report(pooled, "optimum", "json").out)["optimum"];
  EXPECT_EQ(optimum["factors"][6]["choice"], "pooled");
}

TEST_F(AnovaReport, ThePdfHasThePrintedPages) {
  const Case c{"FULL-2X2X2.EXP", 1, std::vector<int>{7}};
  const std::string text = report(c, "all", "text").out;
  const CliRun run = cli({"report", c.experiment, "--criterion", "1", "--pool", "7", "--report", "all", "--format",
                          "pdf", "--output", "reports.pdf"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // The name with .partial must be gone once the command has succeeded, leaving the finished PDF
  // alone.
  EXPECT_FALSE(fs::exists(work / "reports.pdf.partial"));
  const std::string pdf = (work / "reports.pdf").string();
  // The PDF tools are found on the system's PATH, not the test's.
  const std::string testPath = std::getenv("PATH");
  ::setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);
  // Both probes run while PATH is changed, and it is put back before the assertions: a failing
  // ASSERT returns from the test at once and would leave the changed PATH to later tests.
  const int pageCount = qc::testing::pdfPageCount(pdf);
  const auto pages = qc::testing::pdfPageLines(pdf);
  ::setenv("PATH", testPath.c_str(), 1);
  ASSERT_EQ(pageCount, 3);
  ASSERT_EQ(pages.size(), 3u);
  // Each page of the text (up to its form feed) line for line, trailing
  // blanks aside.
  auto trimmed = [](std::string s) {
    // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
    // is erased as wanted.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  std::size_t start = 0;
  for (std::size_t p = 0; p < 3; ++p) {
    const std::size_t ff = text.find('\f', start);
    ASSERT_NE(ff, std::string::npos);
    std::vector<std::string> expected;
    std::istringstream in(text.substr(start, ff - start));
    for (std::string line; std::getline(in, line);) expected.push_back(trimmed(line));
    // Fills the page with empty lines up to the full page length, since the lines read from the
    // PDF are compared as a whole page and the text may break off earlier.
    expected.resize(static_cast<std::size_t>(rt::printing::pageLines));
    std::vector<std::string> shown;
    for (const std::string& line : pages[p]) shown.push_back(trimmed(line));
    EXPECT_EQ(shown, expected) << "page " << p + 1;
    // Steps over the form feed and the one character after it, so that the next page starts at its
    // first line.
    start = ff + 2;
  }
}

TEST_F(AnovaReport, WithoutAnFTableTheSignificanceIsDashedAndSaidSo) {
  std::filesystem::remove(bin / "F-TABLE");
  const Case c{"L8-SEVEN.EXP", 1, std::nullopt};
  const CliRun text = report(c, "all", "text");
  // A table missing from its usual place is a warning and the report is still made, unlike a table
  // named with --f-table, which must exist.
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.err, "anova: warning: F-TABLE NOT FOUND: SIGNIFICANCE LEVELS CANNOT BE SHOWN\n");
  EXPECT_NE(text.out.find("  USING 95% CONFIDENCE:   --- TO ---\n"), std::string::npos);
  const json doc = json::parse(report(c, "all", "json").out);
  EXPECT_EQ(doc["anova"]["items"][0]["significance"], nullptr);
  EXPECT_EQ(doc["anova"]["items"][0]["significanceIndex"], nullptr);
  // F is a ratio of variances and needs no table; the significance and the confidence limits do,
  // and they alone become null.
  EXPECT_NE(doc["anova"]["items"][0]["f"], nullptr);
  EXPECT_EQ(doc["optimum"]["confidence95"], nullptr);
  // Named with --f-table it is read from there; a name that is not there is
  // refused.
  const std::string table = (fs::path(QC_PACKAGE_DIR) / "F-TABLE").string();
  const CliRun named =
      cli({"report", "L8-SEVEN.EXP", "--criterion", "1", "--report", "anova", "--format", "text", "--f-table", table});
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(named.err, "");
  EXPECT_NE(named.out.find("   1  WELD CURRENT           12.17993    1   12.17993   697.14   0.1%   52.82\n"),
            std::string::npos)
      << named.out;
  const CliRun missing = cli(
      {"report", "L8-SEVEN.EXP", "--criterion", "1", "--report", "anova", "--format", "text", "--f-table", "NO-TABLE"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "anova: NO-TABLE: no such file (--f-table)\n");
}

TEST_F(AnovaReport, WhatTheReportProgramWouldNotCalculateIsRefused) {
  struct Refusal {
    std::vector<std::string> args;
    std::string message;
  };
  // These command lines are well formed, so the status is 1 and not 2: it is the experiment that
  // does not allow the request. In the list 2,8 the message names 8, the item beyond the table's
  // 7.
  const std::vector<Refusal> refusals = {
      {{"report", "L8-SEVEN.EXP", "--criterion", "3", "--report", "all", "--format", "text"},
       "anova: L8-SEVEN.EXP: criterion 3 (minimize variability) needs 4 replications; the experiment has 2\n"},
      {{"report", "L8-SEVEN.EXP", "--criterion", "1", "--pool", "2,8", "--report", "anova", "--format", "json"},
       "anova: L8-SEVEN.EXP: --pool 8: no such ANOVA item; the table has items 1 to 7\n"},
      {{"report", "MISSING.EXP", "--criterion", "1", "--report", "all", "--format", "text"},
       "anova: MISSING.EXP: file not found\n"},
  };
  for (const Refusal& r : refusals) {
    std::vector<std::string> args = r.args;
    // An output file is asked for so that the test can show that a refusal leaves none behind.
    args.push_back("--output");
    args.push_back("out.txt");
    const CliRun run = cli(args);
    EXPECT_EQ(run.status, 1) << r.message;
    EXPECT_EQ(run.err, r.message);
    EXPECT_FALSE(fs::exists(work / "out.txt"));
  }
  // Criterion 3 with four replications of which all are equal in a trial.
  std::string flat;
  // Four numbers per trial get past the check on replications, and two trials for two levels are
  // balanced, so the refusal can come only from the calculation. Trial 1 varies and trial 2 does
  // not, hence trial 2 in the message.
  for (const char* line :
       {"DESIGN TYPE: 1\n", "FACTOR: A | 2 | L | H\n", "TRIAL: 1 | 1 2 3 4\n", "TRIAL: 2 | 5 5 5 5\n"})
    flat += line;
  writeText("FLAT.EXP", flat);
  const CliRun run = cli({"report", "FLAT.EXP", "--criterion", "3", "--report", "all", "--format", "text"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "anova: FLAT.EXP: TRIAL 2: ALL REPLICATIONS ARE EQUAL, THE DECIBEL VALUE CANNOT BE FORMED\n");
}

}  // namespace
}  // namespace anova::testing
