// The ANOVA results screen (pages, closing rows, dashes, pooled rows, the
// keys at a page break), the pooling screen, and the printed ANOVA table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "doeview/reports/anova_screen.h"
#include "runtime/print/page_layout.h"
#include "tests/doeview/reports/reports_fixture.h"
#include "tests/support/pdf_probe.h"

namespace doeview::testing {
namespace {

std::string padded(const std::string& s, std::size_t width) {
  std::string out = s;
  out.resize(width, ' ');
  return out;
}

class AnovaTest : public ReportsTest {
 protected:
  // Five one-degree factors in eight trials: SS 40, 2, 30, 20, 1 of a total
  // of 100 on 7 d.f.; the error keeps 7 on 2 d.f. (MS 3.5).
  void fiveFactors() {
    AnalysisResults& r = st.results;
    r.itemCount = 5;
    r.totalSS = 100;
    r.totalDF = 7;
    const float ss[6] = {0, 40, 2, 30, 20, 1};
    for (std::size_t i = 1; i <= 5; ++i) {
      r.itemSS[i] = ss[i];
      r.itemDF[i] = 1;
      r.itemMS[i] = ss[i];
    }
    r.errorSS = 7;
    r.errorDF = 2;
    r.errorMS = 3.5f;
    r.unpooledError = {7, 2, 3.5f};
  }
  // The same after pooling items 2 and 5 against the flat F-TABLE: error 10
  // on 4 d.f. (MS 2.5); F 16, 0.8, 12, 8, 0.4 -> indexes 4, 0, 4, 3, 0; pure
  // SS 37.5, 0, 27.5, 17.5, 0; the error's pure SS 10 + 2.5 + 2 + 2.5 + 2.5 + 1.
  void fiveFactorsPooled() {
    fiveFactors();
    AnalysisResults& r = st.results;
    r.errorSS = 10;
    r.errorDF = 4;
    r.errorMS = 2.5f;
    r.pooledFlag = 1;
    r.poolFlags = "01001";
    const float f[6] = {0, 16, 0.8f, 12, 8, 0.4f};
    const std::int16_t k[6] = {0, 4, 0, 4, 3, 0};
    const float pure[6] = {0, 37.5f, 0, 27.5f, 17.5f, 0};
    for (std::size_t i = 1; i <= 5; ++i) {
      r.itemF[i] = f[i];
      r.itemSignificance[i] = k[i];
      r.itemPureSS[i] = pure[i];
    }
    r.errorPureSS = 20.5f;
  }
  // The printed table of fiveFactorsPooled: banner (lines 1 to 6), two empty
  // lines, the experiment header (9 to 15), two empty lines, the rules and
  // headings (18 to 21), the items (22 to 26), the error and the total (27,
  // 28), and the form feed.
  std::string pooledFiveFactorPrintout() {
    auto item = [](int i, const std::string& name, const std::string& ss, const std::string& rest) {
      std::vector<std::pair<int, std::string>> t{
          {3, " " + std::to_string(i) + "  " + padded(name, 20)}, {29, ss}, {40, "  1"}, {45, ss}};
      if (rest == "POOLED") {
        t.push_back({55, rest});
      } else {
        t.push_back({55, rest.substr(0, 8)});
        t.push_back({66, rest.substr(8, 4)});
        t.push_back({72, rest.substr(12)});
      }
      return crlf(placed(t));
    };
    return banner("ANALYSIS OF VARIANCE (ANOVA)") + crlf() + crlf() + header() + crlf() + crlf() + rule('=') +
           crlf(placed({{65, "%      %"}})) +
           crlf("  ##   Source                SS         d.f     MS         F    Alpha  Contrib") + rule('-') +
           item(1, "TEMPERATURE", " 40.00000", "   16.001.0% 37.50") + item(2, "PRESSURE", " 2.000000", "POOLED") +
           item(3, "TIME", " 30.00000", "   12.001.0% 27.50") + item(4, "SPEED", " 20.00000", "    8.005.0% 17.50") +
           item(5, "CATALYST", " 1.000000", "POOLED") +
           crlf(placed(
               {{3, "    ERROR  (POOLED)"}, {29, " 10.00000"}, {40, "  4"}, {45, " 2.500000"}, {72, " 20.50"}})) +
           crlf(placed({{3, "    TOTAL"}, {29, " 100.0000"}, {40, "  7"}})) + "\f";
  }
  // Factors and their two-factor interactions with replications.
  void withInteractions(int factors) {
    useFactors(factors);
    st.block.designType = 2;
    AnalysisResults& r = st.results;
    r.analysisReplications = 2;
    int p = 0;
    for (int i = 1; i < factors; ++i)
      for (int j = i + 1; j <= factors; ++j) r.pairCodes[static_cast<std::size_t>(++p)] = std::to_string(i * 10 + j);
    r.pairCount = p;
    r.itemCount = static_cast<std::int16_t>(factors + p + 1);
  }

  void expectFactorRow(int row, int f, const std::string& name) {
    EXPECT_EQ(text(row, 3, 24), (f < 10 ? " " : "") + std::to_string(f) + "  " + padded(name, 20)) << "row " << row;
  }
  void expectNoFValues(int row) {
    EXPECT_EQ(text(row, 29, 9), " 0.000000");
    EXPECT_EQ(text(row, 40, 3), "  0");
    EXPECT_EQ(text(row, 45, 9), " 0.000000");
    EXPECT_EQ(text(row, 55, 25), "   -----   -----   ---   ");
  }
};

// With no error degrees of freedom every F column shows dashes.
TEST_F(AnovaTest, TwelveFactorsFillAPageThenContinueOnAFreshOne) {
  useFactors(12);
  run("", [&] { runAnovaResults(st); });
  EXPECT_EQ(text(2, 15, 28), "ANALYSIS OF VARIANCE (ANOVA)");
  EXPECT_EQ(text(4, 66, 8), "%      %");
  EXPECT_EQ(text(5, 3, 77), "##  Source                 SS         d.f     MS         F     alpha  Contrib");
  EXPECT_EQ(text(6, 2, 78), std::string(78, '-'));
  for (int f = 1; f <= 10; ++f)
    expectFactorRow(f + 6, f, f <= 5 ? factorNames[static_cast<std::size_t>(f - 1)] : "FACTOR " + std::to_string(f));
  expectNoFValues(7);
  EXPECT_TRUE(blank(17, 2, 78));
  EXPECT_EQ(text(22, 5, 27), "<PgDn> Show rest of results");
  EXPECT_EQ(text(22, 40, 12), "<F1> Optimal");
  EXPECT_EQ(text(23, 5, 11), "<Esc>  Exit");
  EXPECT_EQ(text(23, 40, 12), "<F9> Pooling");
  EXPECT_EQ(text(23, 60, 14), "<F10> Hardcopy");

  run("{PGDN}", [&] { runAnovaResults(st); });
  expectFactorRow(7, 11, "FACTOR 11");
  expectFactorRow(8, 12, "FACTOR 12");
  expectNoFValues(8);
  EXPECT_EQ(text(9, 3, 19), "    ERROR          ");
  EXPECT_EQ(text(9, 72, 6), "  --- ");
  EXPECT_EQ(text(10, 3, 9), "    TOTAL");
  EXPECT_EQ(text(10, 29, 9), " 0.000000");
  EXPECT_EQ(text(10, 40, 3), "  0");
  EXPECT_TRUE(blank(10, 43, 37));
  EXPECT_TRUE(blank(11, 2, 78));
  EXPECT_EQ(text(5, 3, 2), "##");
}

TEST_F(AnovaTest, OnlyPgDnOrEscGoOnAtAPageBreak) {
  useFactors(12);
  run("{F1}{F9}{F10}x{ENTER}{PGUP}", [&] { runAnovaResults(st); });
  EXPECT_EQ(keysLeft(), 0u);
  expectFactorRow(7, 1, "TEMPERATURE");
  EXPECT_TRUE(rt.printer.bytes.empty());
  run("{ESC}", [&] { runAnovaResults(st); });
  expectFactorRow(7, 11, "FACTOR 11");
}

TEST_F(AnovaTest, TenFactorsCloseBelowTheFullPage) {
  useFactors(10);
  run("{PGDN}", [&] { runAnovaResults(st); });
  expectFactorRow(7, 1, "TEMPERATURE");
  expectFactorRow(16, 10, "FACTOR 10");
  EXPECT_EQ(text(17, 3, 9), "    ERROR");
  EXPECT_EQ(text(18, 3, 9), "    TOTAL");
}

TEST_F(AnovaTest, InteractionsAndTheHigherOrderRow) {
  withInteractions(3);
  run("", [&] { runAnovaResults(st); });
  EXPECT_EQ(text(10, 3, 21), " 4  ITEM 1  X  ITEM 2");
  EXPECT_EQ(text(12, 3, 21), " 6  ITEM 2  X  ITEM 3");
  EXPECT_EQ(text(13, 3, 25), " 7  HIGHER ORDER INTERAC.");
  EXPECT_EQ(text(14, 3, 9), "    ERROR");
  EXPECT_EQ(text(15, 3, 9), "    TOTAL");

  // Four factors and six interactions fill the page; the higher-order,
  // error and total rows follow on rows 17 to 19.
  withInteractions(4);
  run("{PGDN}", [&] { runAnovaResults(st); });
  EXPECT_EQ(text(16, 3, 21), "10  ITEM 3  X  ITEM 4");
  EXPECT_EQ(text(17, 3, 25), "11  HIGHER ORDER INTERAC.");
  EXPECT_EQ(text(18, 3, 9), "    ERROR");
  EXPECT_EQ(text(19, 3, 9), "    TOTAL");
}

TEST_F(AnovaTest, PooledRowsAndAnUnreadableSignificance) {
  fiveFactorsPooled();
  st.results.itemSignificance[3] = -1;
  run("", [&] { runAnovaResults(st); });
  EXPECT_EQ(text(7, 29, 9), " 40.00000");
  EXPECT_EQ(text(7, 40, 3), "  1");
  EXPECT_EQ(text(7, 45, 9), " 40.00000");
  EXPECT_EQ(text(7, 55, 23), "   16.00   1.0    37.50");
  EXPECT_EQ(text(8, 55, 25), padded("POOLED", 25));
  // No critical values: dashes for alpha, F and contribution still shown.
  EXPECT_EQ(text(9, 55, 23), "   12.00    ---   27.50");
  EXPECT_EQ(text(10, 55, 23), "    8.00   5.0    17.50");
  EXPECT_EQ(text(11, 29, 9), " 1.000000");
  EXPECT_EQ(text(12, 3, 19), "    ERROR  (POOLED)");
  EXPECT_EQ(text(12, 29, 25), " 10.00000    4   2.500000");
  EXPECT_EQ(text(12, 72, 6), " 20.50");
  EXPECT_EQ(text(13, 29, 14), " 100.0000    7");
}

TEST_F(AnovaTest, PoolingScreenLayout) {
  fiveFactors();
  run("{F9}", [&] { runAnovaResults(st); });
  EXPECT_EQ(text(1, 30, 29), "ANOVA POOLING Items Selection");
  EXPECT_EQ(text(2, 30, 29), "-----------------------------");
  EXPECT_EQ(text(6), std::string(11, ' ') + "00000" + std::string(64, ' '));
  EXPECT_EQ(text(7, 1, 17), "    Item:  12345 ");
  EXPECT_EQ(text(8, 12, 6), "----- ");
  EXPECT_EQ(text(9, 1, 17), "    Flag:  00000 ");
  EXPECT_EQ(text(13, 5, 31), "To include item in pooled error");
  EXPECT_EQ(text(14, 5, 30), "Change corresponding flag to 1");
  EXPECT_EQ(text(16), std::string(80, '-'));
  EXPECT_EQ(text(18), std::string(80, '-'));
  EXPECT_EQ(text(17, 5, 34), "Item  1: " + padded("TEMPERATURE", 25));
  EXPECT_EQ(text(17, 45, 6), "df:  1");
  EXPECT_EQ(text(17, 55, 13), "MS:    40.000");
  EXPECT_EQ(text(21, 45, 29), "<Esc>    Exit without pooling");
  EXPECT_EQ(text(22, 45, 17), "<Return> Continue");
  EXPECT_EQ(rt.screen.row, 9);
  EXPECT_EQ(rt.screen.col, 12);
  EXPECT_TRUE(rt.screen.cursorVisible);
  EXPECT_EQ(rt.screen.scanStart, 0);
  EXPECT_EQ(rt.screen.scanEnd, 13);
}

TEST_F(AnovaTest, PoolingFlagsFollowTheCursor) {
  fiveFactors();
  // 0 on item 1, 1 on item 2, right twice, back once, 1 on item 4; other
  // keys do nothing.
  run("{F9}01{RIGHT}{RIGHT}{LEFT}x2{F1}1", [&] { runAnovaResults(st); });
  EXPECT_EQ(text(9, 5, 12), "Flag:  01010");
  EXPECT_EQ(rt.screen.col, 16);
  EXPECT_EQ(text(17, 5, 34), "Item  5: " + padded("CATALYST", 25));
  EXPECT_EQ(text(17, 55, 13), "MS:     1.000");
  // The cursor stops at both ends; a flag typed on the last item stays there.
  run("{F9}{LEFT}1{RIGHT}{RIGHT}{RIGHT}{RIGHT}{RIGHT}11", [&] { runAnovaResults(st); });
  EXPECT_EQ(text(9, 5, 12), "Flag:  10001");
  EXPECT_EQ(rt.screen.col, 16);
}

TEST_F(AnovaTest, PoolingNamesInteractionsAndTheHigherOrderRow) {
  withInteractions(3);
  run("{F9}{RIGHT}{RIGHT}{RIGHT}", [&] { runAnovaResults(st); });
  EXPECT_EQ(text(17, 5, 34), "Item  4: " + padded("ITEM 1  X  ITEM 2", 25));
  run("{F9}000000", [&] { runAnovaResults(st); });
  EXPECT_EQ(text(17, 5, 34), "Item  7: HIGHER ORDER INTERACTIONS");
  EXPECT_EQ(text(9, 5, 14), "Flag:  0000000");
}

TEST_F(AnovaTest, PoolingItemsTwoAndFive) {
  writeFlatFTable();
  fiveFactors();
  run("{F9}01001{ENTER}", [&] { runAnovaResults(st); });
  EXPECT_EQ(st.results.errorDF, 4);
  EXPECT_EQ(text(7, 55, 23), "   16.00   1.0    37.50");
  EXPECT_EQ(text(8, 55, 25), padded("POOLED", 25));
  EXPECT_EQ(text(9, 55, 23), "   12.00   1.0    27.50");
  EXPECT_EQ(text(10, 55, 23), "    8.00   5.0    17.50");
  EXPECT_EQ(text(11, 55, 25), padded("POOLED", 25));
  EXPECT_EQ(text(12, 3, 19), "    ERROR  (POOLED)");
  EXPECT_EQ(text(12, 29, 25), " 10.00000    4   2.500000");
  EXPECT_EQ(text(12, 72, 6), " 20.50");
}

TEST_F(AnovaTest, PoolingNothingStillMarksTheErrorPooled) {
  writeFlatFTable();
  fiveFactors();
  run("{F9}{ENTER}", [&] { runAnovaResults(st); });
  EXPECT_EQ(text(12, 3, 19), "    ERROR  (POOLED)");
  EXPECT_EQ(text(12, 29, 25), " 7.000000    2   3.500000");
  // 40 / 3.5
  EXPECT_EQ(text(7, 55, 8), "   11.43");
  EXPECT_EQ(text(8, 55, 8), "    0.57");
}

TEST_F(AnovaTest, EscOnThePoolingScreenLeavesTheErrorAsItWas) {
  fiveFactorsPooled();
  const auto outcome = run("{F9}1{ESC}", [&] { runAnovaResults(st); });
  EXPECT_FALSE(outcome.scriptEnded);
  EXPECT_EQ(st.results.errorSS, 10);
  EXPECT_EQ(st.results.errorDF, 4);
  EXPECT_EQ(st.results.poolFlags, "01001");
  EXPECT_EQ(st.results.pooledFlag, 1);
}

TEST_F(AnovaTest, PrintedTableWithPercentLabels) {
  fiveFactorsPooled();
  run("{F10}", [&] { runAnovaResults(st); });
  EXPECT_EQ(rt.printer.bytes, pooledFiveFactorPrintout());
  // What the terminal shows while the job is printed and delivered.
  EXPECT_EQ(rowShownWhileWorking(13), std::vector<std::string>{"Please Wait While Printing"});
  // The table is drawn again with the screen's labels.
  EXPECT_EQ(text(7, 55, 23), "   16.00   1.0    37.50");
  EXPECT_EQ(text(10, 66, 4), "5.0 ");
}

// The same table as a PDF document: one page, each printed line at its line
// and column of the 80 by 66 print grid.
TEST_F(AnovaTest, PrintedTableAsPdfIsOnePageLineForLine) {
  const std::filesystem::path folder = work / "printed";
  std::filesystem::create_directories(folder);
  rt.printer.setting = {rt::PrinterKind::Pdf, folder.string()};
  fiveFactorsPooled();
  // F10 prints; the next key wait ends the job.
  EXPECT_TRUE(run("{F10}", [&] { runAnovaResults(st); }).scriptEnded);
  const std::string pdf = (folder / "print-000001.pdf").string();
  ASSERT_EQ(rt.printer.printedFiles, std::vector<std::string>{pdf});
  ASSERT_EQ(qc::testing::pdfPageCount(pdf), 1);
  const auto pages = qc::testing::pdfPageLines(pdf);
  ASSERT_EQ(pages.size(), 1u);

  std::vector<std::string> expected;
  const std::string bytes = pooledFiveFactorPrintout();
  for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    expected.push_back(bytes.substr(at, end - at));
  ASSERT_EQ(expected.size(), 28u);
  EXPECT_EQ(expected[0], "  " + std::string(76, '*'));
  EXPECT_EQ(expected[27].substr(0, 11), "      TOTAL");
  // Trailing blanks are no ink.
  for (std::string& line : expected) line.erase(line.find_last_not_of(' ') + 1);
  expected.resize(rt::printing::pageLines);
  for (std::size_t line = 0; line < expected.size(); ++line)
    EXPECT_EQ(pages[0][line], expected[line]) << "line " << line;
}

// F1: the combination of the pooled results against the flat F-TABLE.
// Significant at 5 % or better: factors 1, 3, 4 (2 and 5 pooled). Grand
// mean 25; levels 2 (34), 1 (20), 2 (26) give 25 + 9 - 5 + 1 = 30; D = 4,
// 8 x 2 / 4 = 4 effective replications; half-widths sqrt(5 x 2.5 / 4) =
// 1.7677670 and sqrt(10 x 2.5 / 4) = 2.5.
TEST_F(AnovaTest, OptimalCombinationFromTheTable) {
  writeFlatFTable();
  fiveFactorsPooled();
  const float levels[6][2] = {{0, 0}, {30, 34}, {24, 26}, {20, 18}, {25, 26}, {10, 40}};
  for (int f = 1; f <= 5; ++f)
    for (int l = 1; l <= 2; ++l) average(f, l, levels[f][l - 1]);
  st.results.grandMean = 25;
  run("{F1}", [&] { runAnovaResults(st); });
  EXPECT_EQ(st.optimum.optimalLevels, "2P12P");
  EXPECT_EQ(text(2, 15, 19), "OPTIMAL COMBINATION");
  EXPECT_EQ(text(7, 32, 10), "2     HIGH");
  EXPECT_EQ(text(8, 32, 12), "-     POOLED");
  EXPECT_EQ(text(9, 32, 10), "1     L3.1");
  EXPECT_EQ(text(8, 55, 18), "OPTIMAL:  30.00000");
  EXPECT_EQ(text(11, 57, 22), " 28.23223 TO  31.76777");
  EXPECT_EQ(text(14, 57, 22), " 27.50000 TO  32.50000");
  run("{F1}{ESC}", [&] { runAnovaResults(st); });
  EXPECT_EQ(text(2, 15, 28), "ANALYSIS OF VARIANCE (ANOVA)");
  EXPECT_EQ(text(7, 55, 8), "   16.00");
}

}  // namespace
}  // namespace doeview::testing
