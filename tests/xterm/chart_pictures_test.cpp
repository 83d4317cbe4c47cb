// The chart screens of the release package in a real sixel terminal: xterm
// in its VT340 mode, which answers that it shows sixel pictures, so the
// programs choose pictures by themselves. The window is read back as pixels
// and compared with the framebuffer the program had, which it prints as a
// screen copy (a PNG beside the raw printer's file), scaled over the cells
// as the terminal must show it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/picture_decode.h"
#include "tests/support/xterm_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qc::testing::CellArea;
using qc::testing::expectedPicture;
using qc::testing::expectedPictureArea;
using qc::testing::expectedPictureHeight;
using qc::testing::expectedPictureWidth;
using qc::testing::Pixels;
using qc::testing::readPng;
using qc::testing::RgbaImage;
using qc::testing::XtermSession;

fs::path packageDir() { return fs::path(QC_SOURCE_DIR) / "build" / "package"; }

// A working directory holding a copy of the demo data.
struct DemoDir {
  fs::path path;
  DemoDir() {
    char tmpl[] = "/tmp/qc-xterm-charts-XXXXXX";
    path = ::mkdtemp(tmpl);
    fs::copy(fs::path(QC_SOURCE_DIR) / "demo", path, fs::copy_options::recursive);
  }
  ~DemoDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// The screen copy (lit pixels black on white) as the picture the window
// must show: lit white, the framebuffer scaled over the area's cells.
struct Expected {
  CellArea area;
  RgbaImage picture;
  int fbWidth = 0, fbHeight = 0;
};
Expected expectedFromScreenCopy(const fs::path& file, const XtermSession& xterm, int rows, int cols,
                                std::string& problem) {
  Expected e;
  RgbaImage copy;
  if (!readPng(file, copy, problem)) return e;
  std::vector<std::uint8_t> lit;
  for (std::size_t i = 0; i < copy.rgba.size(); i += 4) lit.push_back(copy.rgba[i] < 128 ? 1 : 0);
  e.area = expectedPictureArea(rows, cols);
  e.fbWidth = copy.width;
  e.fbHeight = copy.height;
  e.picture = expectedPicture(copy.width, copy.height, lit, expectedPictureWidth(e.area, xterm.cellWidth()),
                              expectedPictureHeight(e.area, xterm.cellHeight(), /*sixel=*/true));
  return e;
}

// Text cells (1-based, inclusive) that the screen copy leaves blank.
struct Cells {
  int firstRow = 0, lastRow = -1, firstCol = 0, lastCol = -1;
  bool hold(int row, int col) const { return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol; }
};

// Compares the window with the expected picture at the area's corner (a
// window pixel is lit when it is brighter than half). Pixels of the cells
// left out of the screen copy are not compared. Returns the differences as
// a message, "" when there are none.
std::string compare(const Pixels& window, const XtermSession& xterm, const Expected& e, Cells notCopied) {
  const int x0 = xterm.textLeft() + e.area.left * xterm.cellWidth();
  const int y0 = xterm.textTop() + e.area.top * xterm.cellHeight();
  const RgbaImage& p = e.picture;
  int wrong = 0;
  std::string first;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const int fx = x * e.fbWidth / p.width, fy = y * e.fbHeight / p.height;
      if (notCopied.hold(fy / (e.fbHeight / 25) + 1, fx / (e.fbWidth / 80) + 1)) continue;
      const bool want = p.rgba[static_cast<std::size_t>((y * p.width + x) * 4)] != 0;
      const Pixels::Rgb c = window.at(x0 + x, y0 + y);
      const bool got = c.r + c.g + c.b > 3 * 128;
      if (got == want) continue;
      if (wrong++ == 0)
        first = "picture pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + (got ? "lit" : "dark");
    }
  if (wrong == 0) return "";
  return std::to_string(wrong) + " pixels differ, the first " + first;
}

std::string saved(const Pixels& window, const std::string& name) {
  const fs::path path = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".png");
  return window.savePng(path) ? "window saved as " + path.string() : "window not saved";
}

// Waits until the window has stopped changing and shows `lit` pixels or
// more in the area: the chart has come whole.
Pixels settledChart(const XtermSession& xterm, CellArea a, int lit) {
  Pixels last;
  xterm.waitUntil(
      [&](const Pixels& p) {
        int n = 0;
        for (int y = 0; y < a.rows * xterm.cellHeight(); ++y)
          for (int x = 0; x < 80 * xterm.cellWidth(); ++x) {
            Pixels::Rgb c = p.at(xterm.textLeft() + a.left * xterm.cellWidth() + x,
                                 xterm.textTop() + a.top * xterm.cellHeight() + y);
            n += c.r + c.g + c.b > 3 * 128;
          }
        const bool same = p.rgb == last.rgb;
        last = p;
        return n >= lit && same;
      },
      15000ms);
  return last;
}

struct ChartRun {
  const char* what;
  std::vector<std::string> argv;  // in the package directory
  int columns, rows;
  const char* toChart;      // keys from the program's start to the chart
  const char* print;        // the key that prints the screen copy
  Cells notCopied;          // the keys' legend, left out of the copy
  bool staysAfterPrinting;  // the chart is shown again after the copy (else the selection screen)
};
void PrintTo(const ChartRun& run, std::ostream* os) { *os << run.what; }

class ChartPictures : public ::testing::TestWithParam<ChartRun> {};

TEST_P(ChartPictures, TheWindowShowsTheFramebufferScaledOverTheCells) {
  const ChartRun& run = GetParam();
  DemoDir dir;
  const fs::path printer = dir.path / "lpt";
  std::vector<std::string> argv = run.argv;
  argv[0] = (packageDir() / argv[0]).string();
  XtermSession xterm({.argv = argv,
                      .workdir = dir.path,
                      .columns = run.columns,
                      .rows = run.rows,
                      .env = {{"QC_PRINTER", "raw:" + printer.string()}}});
  const CellArea area = expectedPictureArea(run.rows, run.columns);
  xterm.type(run.toChart);
  const Pixels window = settledChart(xterm, area, 2000);

  xterm.type(run.print);
  const fs::path copy = printer.string() + "-001.png";
  for (int i = 0; i < 300 && !fs::exists(copy); ++i) std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(fs::exists(copy)) << "no screen copy printed; " << saved(xterm.capture(), "no-copy");
  std::this_thread::sleep_for(100ms);  // written whole
  std::string problem;
  const Expected expected = expectedFromScreenCopy(copy, xterm, run.rows, run.columns, problem);
  ASSERT_EQ(problem, "") << copy;
  EXPECT_EQ(compare(window, xterm, expected, run.notCopied), "") << saved(window, "chart-picture");
  if (run.staysAfterPrinting) {
    // What the printing changed on the screen (the legend blanked and drawn
    // again, sent as the cell rows that changed) is put back: the window is
    // as before.
    EXPECT_TRUE(xterm.waitUntil([&](const Pixels& p) { return p.rgb == window.rgb; }))
        << saved(xterm.capture(), "after-printing");
  }

  // Back to text: the picture goes, the selection screen is text again
  // (its frame's colour, which a chart never has, on the first row).
  xterm.type("{ESC}");
  EXPECT_TRUE(xterm.waitUntil([&](const Pixels& p) {
    const Pixels::Rgb c = p.at(xterm.textLeft() + (area.left + 1) * xterm.cellWidth() + 3,
                               xterm.textTop() + area.top * xterm.cellHeight() + xterm.cellHeight() / 2);
    return !c.black() && !c.white();
  })) << saved(xterm.capture(), "after-chart");
}

// Ctrl+Z on a chart gives the terminal back to the shell (the picture goes
// with the screen the program had taken); fg brings the same picture back.
TEST(ChartPicturesStopped, ComeBackWhole) {
  DemoDir dir;
  XtermSession xterm({.argv = {"bash", "--norc", "--noprofile", "-i"}, .workdir = dir.path});
  const CellArea area = expectedPictureArea(25, 80);
  xterm.type((packageDir() / "defchart").string() + "{ENTER}");
  xterm.type("{F4}1{ENTER}{F8}{F1}{F5}");
  const Pixels chart = settledChart(xterm, area, 2000);
  xterm.type("{CTRL+Z}");
  ASSERT_TRUE(xterm.waitUntil([&](const Pixels& p) { return p.rgb != chart.rgb; })) << "still the chart";
  xterm.type("fg{ENTER}");
  EXPECT_TRUE(xterm.waitUntil([&](const Pixels& p) { return p.rgb == chart.rgb; }))
      << saved(xterm.capture(), "after-fg");
}

INSTANTIATE_TEST_SUITE_P(
    ReleasePackage, ChartPictures,
    ::testing::Values(
        ChartRun{"defchart_pchart_80x25", {"defchart"}, 80, 25, "{F4}1{ENTER}{F8}{F1}{F5}", "P", {}, false},
        ChartRun{"doeview_response_plots_90x28",
                 {"anova"},
                 90,
                 28,
                 "{DOWN}{DOWN}{ENTER}1{ENTER}2{ENTER}",
                 "{F10}",
                 {1, 12, 63, 80},
                 true}),
    [](const ::testing::TestParamInfo<ChartRun>& p) { return std::string(p.param.what); });

}  // namespace
