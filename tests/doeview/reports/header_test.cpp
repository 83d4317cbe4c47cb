// The experiment header that every printed report shares, byte for byte:
// the number of samples to test is written as the printer writes a number,
// with a leading and a trailing blank.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "doeview/reports/anova_report.h"
#include "doeview/reports/averages_report.h"
#include "doeview/reports/optimum_report.h"
#include "doeview/reports/plot_report.h"
#include "tests/doeview/reports/reports_fixture.h"

namespace doeview::testing {
namespace {

struct PrintedReport {
  const char* name;
  std::function<void(Doeview&)> print;
};

const PrintedReport reports[] = {
    {"table of averages", printTableOfAverages},
    {"response plots", printResponsePlots},
    {"ANOVA table", printAnovaTable},
    {"optimal combination", printOptimalCombination},
};

// The whole printed line that starts with `prefix`, line end included.
std::string printedLine(const std::string& bytes, const std::string& prefix) {
  const auto start = bytes.find("\r\n" + prefix);
  if (start == std::string::npos) return {};
  const auto end = bytes.find("\r\n", start + 2);
  return end == std::string::npos ? bytes.substr(start + 2) : bytes.substr(start + 2, end + 2 - (start + 2));
}

using HeaderTest = ReportsTest;

TEST_F(HeaderTest, SamplesToTestEndWithTheNumbersTrailingBlank) {
  struct Case {
    float replications;
    const char* written;
  };
  const Case cases[] = {{1, " 1 "}, {2, " 2 "}, {4, " 4 "}, {0, " 0 "}};
  st.graphicsMode = 2;
  for (const PrintedReport& report : reports)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(report.name) + ", " + c.written);
      st.results.analysisReplications = c.replications;
      rt.printer.bytes.clear();
      report.print(st);
      const std::string samples = std::string("NO. OF SAMPLES TO TEST: ") + c.written;
      EXPECT_EQ(printedLine(rt.printer.bytes, "  RECORDED BY:"),
                crlf(placed({{3, "RECORDED BY:"}, {20, "B. JONES"}, {40, samples}})));
    }
}

}  // namespace
}  // namespace doeview::testing
