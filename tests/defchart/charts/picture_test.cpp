// The chart screens as the pictures a terminal that shows them is sent: the
// program is run from its start on the demo data to the P-chart and to the
// Pareto analysis, with the display type of SP.DAT; the sixel picture (in
// terminals of several sizes and cells, decoded by sixel2png) and the kitty
// picture (decoded here) must each show the framebuffer scaled by the
// picture rule, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "defchart/shell/startup.h"
#include "support/picture_check.h"
#include "tests/defchart/fixture.h"

namespace defchart::testing {
namespace {

namespace fs = std::filesystem;
using qc::testing::PictureDisplay;
using qc::testing::pictureDisplays;
using qc::testing::pictureTerminals;

class ChartPictures : public DefchartTest, public ::testing::WithParamInterface<PictureDisplay> {
 protected:
  void SetUp() override {
    DefchartTest::SetUp();
    fs::copy(fs::path(QC_SOURCE_DIR) / "demo" / "DATA", data, fs::copy_options::recursive);
    writeText("SP.DAT", data.string() + "/\r\n" + GetParam().type + "\r\n0\r\nACME QUALITY REPORT\r\n");
  }

  // Part 1 retrieved (its latest study, 25 samples, current), the reports
  // menu, then `keys`: the run ends at the chart's key wait.
  void chartScreen(const std::string& keys, const std::string& title) {
    const auto out = run("{F4}1{ENTER}{F8}" + keys, [&] { startProgram(st); });
    ASSERT_TRUE(out.scriptEnded);
    ASSERT_EQ(rt.graphics.mode, GetParam().mode);
    ASSERT_EQ(rt.graphics.width, GetParam().width);
    ASSERT_EQ(rt.graphics.height, GetParam().height);
    bool titled = false;
    for (int r = 1; r <= 25; ++r) titled = titled || row(r).find(title) != std::string::npos;
    ASSERT_TRUE(titled) << title << " is not on the screen";
    ASSERT_GT(std::count(rt.graphics.pixels.begin(), rt.graphics.pixels.end(), 1), 1000) << "nothing drawn";
  }

  void expectPictures() {
    for (const auto& t : pictureTerminals) {
      SCOPED_TRACE(t.name);
      EXPECT_TRUE(qc::testing::sixelPictureShowsTheFramebuffer(rt, t));
    }
    SCOPED_TRACE(pictureTerminals[1].name);
    EXPECT_TRUE(qc::testing::kittyPictureShowsTheFramebuffer(rt, pictureTerminals[1]));
  }
};

TEST_P(ChartPictures, PChartScreenIsTheScaledFramebuffer) {
  chartScreen("{F1}{F5}", "P-CHART");
  expectPictures();
}

TEST_P(ChartPictures, ParetoScreenIsTheScaledFramebuffer) {
  chartScreen("{F2}{F5}", "PARETO ANALYSIS");
  expectPictures();
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, ChartPictures, ::testing::ValuesIn(pictureDisplays),
                         [](const ::testing::TestParamInfo<PictureDisplay>& p) {
                           return std::string("Display") + p.param.type;
                         });

}  // namespace
}  // namespace defchart::testing
