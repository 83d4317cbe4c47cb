// The printed ANOVA table as a PDF document: one page with each printed line
// at its line and column of the 80 by 66 print grid.
#include <gtest/gtest.h>

#include <cstdint>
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

// The lines of printed bytes, each ended by CR LF.
std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end == std::string::npos ? bytes.size() : end + 2;
  }
  return lines;
}

class PrintedPdfTest : public ReportsTest {};

// Five one-degree factors, items 2 and 5 pooled into an error of 10 on 4
// d.f.: F 16, 12, 8 at 1.0 %, 1.0 %, 5.0 % with pure SS 37.5, 27.5, 17.5.
TEST_F(PrintedPdfTest, TheAnovaTableIsOnePageLineForLine) {
  const std::filesystem::path folder = work / "printed";
  std::filesystem::create_directories(folder);
  rt.printer.setting = {rt::PrinterKind::Pdf, folder.string()};
  AnalysisResults& r = st.results;
  r.itemCount = 5;
  r.totalSS = 100;
  r.totalDF = 7;
  const float ss[6] = {0, 40, 2, 30, 20, 1};
  const float f[6] = {0, 16, 0.8f, 12, 8, 0.4f};
  const std::int16_t k[6] = {0, 4, 0, 4, 3, 0};
  const float pure[6] = {0, 37.5f, 0, 27.5f, 17.5f, 0};
  for (std::size_t i = 1; i <= 5; ++i) {
    r.itemSS[i] = ss[i];
    r.itemDF[i] = 1;
    r.itemMS[i] = ss[i];
    r.itemF[i] = f[i];
    r.itemSignificance[i] = k[i];
    r.itemPureSS[i] = pure[i];
  }
  r.unpooledError = {7, 2, 3.5f};
  r.errorSS = 10;
  r.errorDF = 4;
  r.errorMS = 2.5f;
  r.pooledFlag = 1;
  r.poolFlags = "01001";
  r.errorPureSS = 20.5f;

  // F10 prints; the next key wait ends the job.
  const rt::RunOutcome out = run("{F10}", [&] { runAnovaResults(st); });
  EXPECT_TRUE(out.scriptEnded);
  const std::string pdf = (folder / "print-000001.pdf").string();
  ASSERT_EQ(rt.printer.printedFiles, std::vector<std::string>{pdf});
  ASSERT_EQ(qc::testing::pdfPageCount(pdf), 1);
  const auto pages = qc::testing::pdfPageLines(pdf);
  ASSERT_EQ(pages.size(), 1u);

  auto item = [](int i, const std::string& name, const std::string& sum, const std::string& rest) {
    std::string source = " " + std::to_string(i) + "  " + name;
    source.resize(24, ' ');
    std::vector<std::pair<int, std::string>> t{{3, source}, {29, sum}, {40, "  1"}, {45, sum}};
    if (rest == "POOLED") {
      t.push_back({55, rest});
    } else {
      t.push_back({55, rest.substr(0, 8)});
      t.push_back({66, rest.substr(8, 4)});
      t.push_back({72, rest.substr(12)});
    }
    return crlf(placed(t));
  };
  // Banner (lines 0 to 5), two empty lines, the experiment header (8 to
  // 14), two empty lines, the rules and headings (17 to 20), the items
  // (21 to 25), the error and the total (26, 27).
  std::vector<std::string> expected = linesOf(
      banner("ANALYSIS OF VARIANCE (ANOVA)") + crlf() + crlf() + header() + crlf() + crlf() + rule('=') +
      crlf(placed({{65, "%      %"}})) +
      crlf("  ##   Source                SS         d.f     MS         F    Alpha  Contrib") + rule('-') +
      item(1, "TEMPERATURE", " 40.00000", "   16.001.0% 37.50") + item(2, "PRESSURE", " 2.000000", "POOLED") +
      item(3, "TIME", " 30.00000", "   12.001.0% 27.50") + item(4, "SPEED", " 20.00000", "    8.005.0% 17.50") +
      item(5, "CATALYST", " 1.000000", "POOLED") +
      crlf(placed({{3, "    ERROR  (POOLED)"}, {29, " 10.00000"}, {40, "  4"}, {45, " 2.500000"}, {72, " 20.50"}})) +
      crlf(placed({{3, "    TOTAL"}, {29, " 100.0000"}, {40, "  7"}})));
  ASSERT_EQ(expected.size(), 28u);
  EXPECT_EQ(expected[0], "  " + std::string(76, '*'));
  EXPECT_EQ(expected[27].substr(0, 11), "      TOTAL");
  // Trailing blanks are no ink.
  for (std::string& line : expected) line.erase(line.find_last_not_of(' ') + 1);
  expected.resize(rt::printing::pageLines);
  for (std::size_t line = 0; line < expected.size(); ++line) EXPECT_EQ(pages[0][line], expected[line]) << "line " << line;
}

}  // namespace
}  // namespace doeview::testing
