// The response plots as the pictures a terminal that shows them is sent: the
// program is run from its start on a handed-over experiment to the plot
// screen, with the display type of EXPT.CNF; the sixel picture (in terminals
// of several sizes and cells, decoded by sixel2png) and the kitty picture
// (decoded here) must each show the framebuffer scaled by the picture rule,
// pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "doeview/shell/startup.h"
#include "support/picture_check.h"
#include "tests/doeview/shell/fixture.h"

namespace doeview::testing {
namespace {

using qc::testing::PictureDisplay;
using qc::testing::pictureDisplays;
using qc::testing::pictureTerminals;

class PlotPictures : public DoeviewTest, public ::testing::WithParamInterface<PictureDisplay> {
 protected:
  void SetUp() override {
    DoeviewTest::SetUp();
    writeText("EXPT.CNF", std::string("ACME EXPERIMENT REPORT\r\n") + GetParam().type + "\r\n");
    writeText("F-TABLE", fTableBytes(80));
    ExperimentBlock b = smallExperiment();
    b.responseRecalc = 1;  // the level averages are calculated
    writeBlock(b);
  }
};

TEST_P(PlotPictures, ResponsePlotScreenIsTheScaledFramebuffer) {
  // Criterion 1, then report 2: the run ends at the plot's key wait.
  const auto out = run("1{ENTER}2{ENTER}", [&] { startProgram(st); });
  ASSERT_TRUE(out.scriptEnded);
  ASSERT_EQ(rt.graphics.mode, GetParam().mode);
  ASSERT_EQ(rt.graphics.width, GetParam().width);
  ASSERT_EQ(rt.graphics.height, GetParam().height);
  ASSERT_EQ(row(14, 5, 12), "##   SOURCE ") << "the plot's setup table";
  ASSERT_GT(std::count(rt.graphics.pixels.begin(), rt.graphics.pixels.end(), 1), 1000) << "nothing drawn";
  for (const auto& t : pictureTerminals) {
    SCOPED_TRACE(t.name);
    EXPECT_TRUE(qc::testing::sixelPictureShowsTheFramebuffer(rt, t));
  }
  SCOPED_TRACE(pictureTerminals[1].name);
  EXPECT_TRUE(qc::testing::kittyPictureShowsTheFramebuffer(rt, pictureTerminals[1]));
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, PlotPictures, ::testing::ValuesIn(pictureDisplays),
                         [](const ::testing::TestParamInfo<PictureDisplay>& p) {
                           return std::string("Display") + p.param.type;
                         });

}  // namespace
}  // namespace doeview::testing
