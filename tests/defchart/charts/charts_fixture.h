// Part 1 with a study of samples and category amounts on disk, in memory as
// if retrieved, for the chart screens and chart routines.
#pragma once

#include <string>
#include <vector>

#include "defchart/charts/chart_data.h"
#include "tests/defchart/studies/studies_fixture.h"

namespace defchart::testing {

// One sample as the tests give it: size, number defective, amounts of
// categories 1, 2, ... (the rest blank), delete mark and date.
struct TestSample {
  std::string size;
  std::string defective;
  std::vector<std::string> amounts = {};
  std::string mark = "N";
  std::string date = "";  // empty: 10-<k>-2026 for sample k
};

// A category-amount record of R fields of 6 bytes.
inline std::string amountRecord(int reserved, const std::vector<std::string>& amounts) {
  std::string rec;
  for (int c = 0; c < reserved; ++c)
    rec += text(c < static_cast<int>(amounts.size()) ? amounts[static_cast<std::size_t>(c)] : "", 6);
  return rec;
}

// A series built in memory: sizes and counts of positions 1 to n, dated
// 10-<i>-2026.
inline SampleSeries seriesOf(const std::vector<float>& sizes, const std::vector<float>& counts) {
  SampleSeries s;
  s.n = static_cast<int>(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    s.size[i + 1] = sizes[i];
    s.count[i + 1] = i < counts.size() ? counts[i] : 0.0f;
    s.date[i + 1] = "10-" + twoDigits(static_cast<int>(i) + 1) + "-2026";
  }
  return s;
}

class ChartsTest : public StudiesTest {
 protected:
  // Part 1 with `reserved` categories of which `used` are named CAT 1, ...;
  // study 1 current with the samples (and their amounts when reserved > 0).
  void chartData(int reserved, int used, const std::vector<TestSample>& samples, const std::string& comment1 = "") {
    partOnDisk(reserved, used, {studyEntryRecord("Y", "11-01-2026")});
    std::string records, amounts;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const TestSample& s = samples[i];
      const int k = static_cast<int>(i) + 1;
      records += sampleRecord(s.mark, s.date.empty() ? "10-" + twoDigits(k) + "-2026" : s.date, s.size, s.defective);
      amounts += amountRecord(reserved, s.amounts);
    }
    studyFile(1, comment1, records);
    if (reserved > 0) writeData("PAC-1.1", amounts);
    current(1, comment1);
    st.config.reportHeading = "ACME QUALITY REPORT";
  }
  // The display type: "C" (640 by 200, 8 by 8 cells) or another (720 by 348, 9 by 14).
  void display(const std::string& type) {
    st.config.displayType = type;
    st.cellWidth = type == "C" ? 8 : 9;
    st.cellHeight = type == "C" ? 8 : 14;
  }
  static SampleSeries seriesOf(const std::vector<float>& sizes, const std::vector<float>& counts) {
    return testing::seriesOf(sizes, counts);
  }
  bool lit(int x, int y) const { return rt.graphics.pixel(x, y); }
};

}  // namespace defchart::testing
