// The block built from an experiment file, and the demo experiments.
#include "standins/anova/block_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "doeview/analysis/anova_calc.h"
#include "doeview/analysis/optimum.h"
#include "doeview/reports/anova_report.h"
#include "doeview/reports/averages_report.h"
#include "doeview/reports/optimum_report.h"
#include "doeview/state.h"
#include "fixture.h"

namespace {

using doeview::ExperimentBlock;

// Parses the text and builds its block. A parse failure is recorded with the parser's message and
// an empty block is returned, so the caller's checks still run and fail as well. The name is
// passed along because the parser's messages begin with it.
ExperimentBlock blockOf(const std::string& name, const std::string& text) {
  std::string problem;
  auto x = anova::parseExperimentFile(name, text, problem);
  EXPECT_TRUE(x) << problem;
  return x ? anova::buildBlock(*x) : ExperimentBlock{};
}

TEST(BlockBuilder, TheSmallExperimentFieldByField) {
  // The three added lines supply header texts 5, 8 and 11, which are checked below along with text
  // 4, left empty.
  const std::string text = "SET UP BY: ANNE\nUNITS: MM\nSPECIAL INSTRUCTIONS: NONE\n" + anova::testing::smallExperiment;
  ExperimentBlock b = blockOf("T.EXP", text);
  EXPECT_EQ(b.factorCount, 2.0f);
  EXPECT_EQ(b.designType, 1.0f);
  // The first index picks the item, the second the factor: item 1 is the number of levels, item 2
  // the name, and the level texts start at item 3. Factor 1 has 2 levels, so its item 5 is empty;
  // factor 2 has 3, so its item 5 holds the third level's text.
  EXPECT_EQ(b.factorText(1, 1), "2");
  EXPECT_EQ(b.factorText(2, 1), "A");
  EXPECT_EQ(b.factorText(3, 1), "LOW");
  EXPECT_EQ(b.factorText(4, 1), "HIGH");
  EXPECT_EQ(b.factorText(5, 1), "");
  EXPECT_EQ(b.factorText(1, 2), "3");
  EXPECT_EQ(b.factorText(5, 2), "Z");
  EXPECT_EQ(b.factorText(2, 3), "");
  EXPECT_EQ(b.trialCount, 6.0f);
  EXPECT_EQ(b.trialLayout[1], "11");
  EXPECT_EQ(b.trialLayout[3], "23");
  EXPECT_EQ(b.trialLayout[6], "22");
  EXPECT_EQ(b.trialLayout[7], "");
  EXPECT_EQ(b.replicationCount, 2.0f);
  EXPECT_EQ(b.response(1, 1), "1.5");
  // Responses are indexed by trial, then replication. They are kept as text, and a replication
  // beyond the count reads as empty.
  EXPECT_EQ(b.response(3, 2), "-6");
  EXPECT_EQ(b.response(4, 2), "8");
  EXPECT_EQ(b.response(4, 3), "");
  EXPECT_EQ(b.header(3), "T-1");
  EXPECT_EQ(b.header(5), "ANNE");
  EXPECT_EQ(b.header(8), "MM");
  EXPECT_EQ(b.header(11), "NONE");
  EXPECT_EQ(b.header(4), "");
  // A new block asks for both recalculations and counts as not yet visited by the report program.
  EXPECT_EQ(b.layoutRecalc, 1.0f);
  EXPECT_EQ(b.responseRecalc, 1.0f);
  EXPECT_EQ(b.reportVisited, 0.0f);
  // 9 by 14 is the cell that rt::ui::cellSizeOf gives for display type "H".
  EXPECT_EQ(b.charWidth, 9);
  EXPECT_EQ(b.charHeight, 14);
  EXPECT_EQ(doeview::checkBlock(b), "");

  // In the file: factorCount 2.0 is 0x40000000 little-endian at offset 0,
  // the recalculation flags 1.0 (0x3F800000) at 1024 and 1432, and every
  // text decodes back.
  std::string bytes = doeview::encodeBlock(b);
  // The length 4 is passed because these bytes begin with zeros; without it the string would end
  // at the first one and be empty.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\0\x40", 4));
  EXPECT_EQ(bytes.substr(1024, 4), std::string("\0\0\x80\x3f", 4));
  EXPECT_EQ(bytes.substr(1432, 4), std::string("\0\0\x80\x3f", 4));
  std::string problem;
  auto back = doeview::decodeBlock(bytes, problem);
  ASSERT_TRUE(back) << problem;
  EXPECT_EQ(back->factorTable, b.factorTable);
  EXPECT_EQ(back->trialLayout, b.trialLayout);
  EXPECT_EQ(back->responses, b.responses);
  EXPECT_EQ(back->headerTexts, b.headerTexts);
}

// Read in binary so that the parser sees the file's own line ends. A file that cannot be opened
// gives an empty string.
std::string demoFile(const std::string& name) {
  std::ifstream in(std::filesystem::path(QC_SOURCE_DIR) / "demo" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The counts are float because the block stores them so. In levels, each character is one factor's
// number of levels: "3222" is a factor with 3 levels followed by three with 2, so its length must
// equal factors.
struct Demo {
  const char* name;
  float designType;
  float factors;
  float trials;
  float replications;
  const char* levels;  // of each factor
};

TEST(BlockBuilder, EveryDemoExperimentIsFitForTheReports) {
  const Demo demos[] = {
      {"L8-SEVEN.EXP", 1, 7, 8, 2, "2222222"}, {"FULL-2X2X2.EXP", 2, 3, 8, 2, "222"},
      {"L9-FOUR.EXP", 1, 4, 9, 2, "3333"},     {"IDLE-COL.EXP", 4, 4, 8, 2, "3222"},
      {"L8-NOISE.EXP", 1, 4, 8, 4, "2222"},
  };
  for (const Demo& d : demos) {
    SCOPED_TRACE(d.name);
    ExperimentBlock b = blockOf(d.name, demoFile(d.name));
    EXPECT_EQ(doeview::checkBlock(b), "");
    EXPECT_EQ(b.designType, d.designType);
    EXPECT_EQ(b.factorCount, d.factors);
    EXPECT_EQ(b.trialCount, d.trials);
    EXPECT_EQ(b.replicationCount, d.replications);
    EXPECT_FALSE(b.header(doeview::headerText::experimentId).empty());
    for (int f = 1; f <= static_cast<int>(d.factors); ++f)
      EXPECT_EQ(b.factorText(1, f), std::string(1, d.levels[f - 1])) << f;
    // Criterion 3 needs some spread in every trial.
    for (int t = 1; t <= static_cast<int>(d.trials); ++t) {
      // The set drops equal texts, so the sizes match only if all responses of the trial differ:
      // four replications of 5, 5, 6 and 7 would give 3 and fail.
      std::set<std::string> values;
      for (int r = 1; r <= static_cast<int>(d.replications); ++r) values.insert(b.response(t, r));
      EXPECT_EQ(values.size(), static_cast<std::size_t>(d.replications)) << "trial " << t;
    }
  }
}

// Each line of the printed bytes, line ends and form feeds taken off.
std::vector<std::string> printedLines(const std::string& bytes) {
  // What follows the last line end is kept as a line even when it is empty: "A\r\nB\f" gives "A"
  // and "B", and "A\r\n" gives "A" and "". Form feeds go so that a line at the top of a page still
  // begins with its label and is not counted one column too long.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  lines.push_back(bytes.substr(start));
  for (std::string& line : lines) std::erase(line, '\f');
  return lines;
}

// The report program on each demo experiment: every criterion it allows is
// calculated (nothing comes out below zero), and the printed reports keep
// within 80 columns, each header text in its place before the next label.
TEST(BlockBuilder, TheReportProgramAnalysesAndPrintsEveryDemoExperimentWithin80Columns) {
  std::ifstream in(std::filesystem::path(QC_PACKAGE_DIR) / "F-TABLE", std::ios::binary);
  const doeview::FTable table =
      doeview::decodeFTable(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  // An ASSERT, since every calculation below is given this table.
  ASSERT_FALSE(table.records.empty());
  for (const char* name : {"L8-SEVEN.EXP", "FULL-2X2X2.EXP", "L9-FOUR.EXP", "IDLE-COL.EXP", "L8-NOISE.EXP"}) {
    SCOPED_TRACE(name);
    rt::Runtime rt;
    rt.printer.setting = {};
    // A fixed date keeps the printed reports the same from day to day.
    rt.fixedDate = "01-02-2027";
    doeview::Doeview st{rt};
    st.config.reportTitle = "NORTHWAY FABRICATION - EXPERIMENTS";
    st.block = blockOf(name, demoFile(name));
    // Criterion 3 is tried only with 4 replications, which of these files L8-NOISE.EXP alone has.
    const int criteria = st.block.replicationCount == 4 ? 3 : 2;
    // Counting down leaves the results of criterion 1 in st.results, which the optimum and the
    // printed reports below rely on. Counting up would pair criterion 1 with the results of the
    // last one.
    for (int criterion = criteria; criterion >= 1; --criterion)
      ASSERT_EQ(doeview::runCalculation(st.block, criterion, table, st.results), "") << criterion;
    st.criterion = 1;
    st.fTable = table;
    st.optimum = doeview::optimalCombination(st.block, 1, table, st.results);
    doeview::printTableOfAverages(st);
    doeview::printAnovaTable(st);
    doeview::printOptimalCombination(st);
    // The three reports are printed one after the other into the same bytes, so this covers all of
    // them.
    const std::vector<std::string> lines = printedLines(rt.printer.bytes);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    // Finds the first printed line that starts with the label. A missing line gives an empty
    // string, so the comparison fails and shows what was expected.
    const auto at = [&](const std::string& label) {
      auto l = std::find_if(lines.begin(), lines.end(), [&](const std::string& x) { return x.starts_with(label); });
      return l == lines.end() ? std::string() : *l;
    };
    using namespace doeview::headerText;
    const auto& b = st.block;
    const std::string blanks(80, ' ');
    // Pads a header text to its column width. The text must not be longer than width: the
    // subtraction would wrap round, substr would return all 80 blanks, and the comparison would
    // fail.
    const auto field = [&](const std::string& text, std::size_t width) {
      return text + blanks.substr(0, width - text.size());
    };
    // The left label takes 19 columns and its text 20, so the right label starts in column 40.
    // That label is padded to 20, which puts its text in column 60 and leaves it 21 columns of the
    // 80.
    EXPECT_EQ(at("  EXPERIMENT ID:"), "  EXPERIMENT ID:   " + field(b.header(experimentId), 20) +
                                          "RESPONSE:" + blanks.substr(0, 11) + b.header(response));
    EXPECT_EQ(at("  DEPARTMENT:"), "  DEPARTMENT:      " + field(b.header(department), 20) +
                                       "UNITS OF MEAS.:" + blanks.substr(0, 5) + b.header(units));
    EXPECT_EQ(at("  SET UP BY:"),
              "  SET UP BY:       " + field(b.header(setUpBy), 20) + "SAMPLING METHOD:    " + b.header(samplingMethod));
    // Only the start is compared, because the number of samples that follows is not one of the
    // header texts.
    EXPECT_TRUE(at("  RECORDED BY:")
                    .starts_with("  RECORDED BY:     " + field(b.header(recordedBy), 20) + "NO. OF SAMPLES TO TEST:"));
  }
}

// Each string is one trial, each character one factor's level. In the L9 array any two columns
// show each of the 9 pairs of levels exactly once; in the L8 array each of the 4 pairs comes
// twice.
TEST(BlockBuilder, TheDemoArraysAreTheStandardOnes) {
  const char* l8[] = {"1111111", "1112222", "1221122", "1222211", "2121212", "2122121", "2211221", "2212112"};
  ExperimentBlock seven = blockOf("L8-SEVEN.EXP", demoFile("L8-SEVEN.EXP"));
  // trialLayout counts from 1, the expected array from 0.
  for (int t = 1; t <= 8; ++t) EXPECT_EQ(seven.trialLayout[static_cast<std::size_t>(t)], l8[t - 1]);
  const char* l9[] = {"1111", "1222", "1333", "2123", "2231", "2312", "3132", "3213", "3321"};
  ExperimentBlock nine = blockOf("L9-FOUR.EXP", demoFile("L9-FOUR.EXP"));
  for (int t = 1; t <= 9; ++t) EXPECT_EQ(nine.trialLayout[static_cast<std::size_t>(t)], l9[t - 1]);
  // The idle-column factor: levels 1 and 2 in the first half, 2 and 3 in
  // the second, so level 2 is in 4 of 8 trials, not a third of them.
  ExperimentBlock idle = blockOf("IDLE-COL.EXP", demoFile("IDLE-COL.EXP"));
  std::string first;
  // Collects factor 1's level from each trial in turn, so the eight characters read down the first
  // column: level 1 twice, level 2 four times, level 3 twice.
  for (int t = 1; t <= 8; ++t) first += idle.trialLayout[static_cast<std::size_t>(t)][0];
  EXPECT_EQ(first, "11222233");
}

}  // namespace
