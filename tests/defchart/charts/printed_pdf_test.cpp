// Whole chart printouts as PDF documents: the screen copy as a picture on
// its own page, then the table pages with every line at the line and column
// the printed bytes put it (CR to column 1, LF down a line, form feed to a new
// page, character 18 taking no room), and a print job that runs out of paper
// in the middle and goes on after F10 without losing or doubling a page.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "defchart/charts/pareto_plot.h"
#include "defchart/charts/pchart_plot.h"
#include "runtime/format.h"
#include "runtime/keys.h"
#include "runtime/print/page_layout.h"
#include "runtime/printer.h"
#include "tests/defchart/charts/charts_fixture.h"
#include "tests/support/pdf_probe.h"

namespace defchart::testing {
namespace {

using Page = std::vector<std::string>;

std::string spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string rightAligned(int value, int width) {
  const std::string digits = std::to_string(value);
  return spaces(width - static_cast<int>(digits.size())) + digits;
}
// A page of the print grid: the given lines from line 0, the rest blank.
Page pageOf(const std::vector<std::string>& lines) {
  Page page(rt::printing::pageLines);
  for (std::size_t i = 0; i < lines.size(); ++i) page[i] = lines[i];
  return page;
}
const Page blankPage = pageOf({});

// The part line of both charts' tables: the part number (15 wide) from
// column 1, the description (15 wide) from 30, the date from 65.
const std::string partLine = "PART NO.: WIDGET" + spaces(13) + "DESCRIPTION: GREEN WIDGET" + spaces(10) + "12-22-2026";

class PrintedPdfTest : public ChartsTest {
 protected:
  std::filesystem::path pdfFolder;

  void SetUp() override {
    ChartsTest::SetUp();
    pdfFolder = work / "printed";
    std::filesystem::create_directories(pdfFolder);
    rt.printer.setting = {rt::PrinterKind::Pdf, pdfFolder.string()};
    display("C");
  }

  // The one document of the folder, with nothing else beside it.
  std::string onlyDocument() {
    const std::string expected = (pdfFolder / "print-000001.pdf").string();
    EXPECT_EQ(rt.printer.printedFiles, std::vector<std::string>{expected});
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(pdfFolder)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"print-000001.pdf"});
    return expected;
  }
};

// 99 samples, so that the table runs down to line 60 of its page and ends
// with a sample standing alone: sample i of size 40 + 20 (i mod 4) with
// i mod 5 defectives, dated 0m-dd-2026 with 25 samples to a month.
class PChartPdfTest : public PrintedPdfTest {
 protected:
  struct Px {
    int x, y;
  };
  static constexpr int samples = 99;
  ChartRequest request;
  SampleSeries series;
  int status = -1;

  static int sizeOf(int i) { return 40 + 20 * (i % 4); }
  static int countOf(int i) { return i % 5; }
  static std::string dateOf(int i) {
    return "0" + std::to_string(1 + (i - 1) / 25) + "-" + twoDigits(1 + (i - 1) % 25) + "-2026";
  }

  void SetUp() override {
    PrintedPdfTest::SetUp();
    chartData(0, 0, {}, "FIRST LOT");
    series.n = samples;
    for (int i = 1; i <= samples; ++i) {
      const auto k = static_cast<std::size_t>(i);
      series.size[k] = static_cast<float>(sizeOf(i));
      series.count[k] = static_cast<float>(countOf(i));
      series.date[k] = dateOf(i);
    }
    request.entry[1] = "A";
    request.entry[2] = "1";
    request.entry[3] = "0";
    request.entry[4] = "  1";
    request.entry[5] = rt::str(samples);
    request.entry[6] = " 1";
    request.entry[7] = rt::str(samples);
    request.entry[8] = "CAT 1";
    request.entry[9] = "WITH";
  }
  rt::RunOutcome chart(const std::string& keys) {
    return run(keys, [&] { runPChart(st, request, status, series); });
  }

  // The table page: "###  \        \ ######      ######" for each sample,
  // the odd ones from column 1 and the even ones from column 42; the title
  // DEFECTIVE (9) centred on 33 and 73 starts at round(28.5) = 28 and 68.
  static Page tablePage() {
    std::vector<std::string> lines = {
        partLine,
        "",  // the line of character 18
        "COMMENT: FIRST LOT",
        "",  // the second comment, blank
        spaces(35) + "DATA TABLE",
        spaces(35) + "----------",
        std::string(80, '-'),
        "SAMP.  DATE      SAMPLE      NUMBER      SAMP.  DATE     SAMPLE      NUMBER",
        " NO." + spaces(14) + "SIZE" + spaces(5) + "DEFECTIVE" + spaces(6) + "NO." + spaces(13) + "SIZE" + spaces(5) +
            "DEFECTIVE",
        "",
        std::string(80, '-'),
    };
    auto sample = [](int i) {
      return rightAligned(i, 3) + "  " + dateOf(i) + " " + rightAligned(sizeOf(i), 6) + spaces(6) +
             rightAligned(countOf(i), 6);
    };
    for (int i = 1; i <= samples; i += 2)
      lines.push_back(i < samples ? sample(i) + spaces(7) + sample(i + 1) : sample(i));
    return pageOf(lines);
  }

  // Page 1 of the document is the framebuffer, 80 columns wide and 36 lines
  // high from line 0: black where a pixel is set, white where it is clear.
  // The pixels are those of the frame of display "C" (x0 52, y1 124, ch 8):
  // the y axis from y 36 to 140, the x axis along y 140 from x 52 to 332.
  void expectScreenCopyOnPageOne(const std::string& pdf) {
    using namespace rt::printing;
    constexpr int dpi = 288;
    const qc::testing::PageImage page = qc::testing::renderPdfPage(pdf, 1, dpi);
    ASSERT_GT(page.width, 0);
    ASSERT_EQ(rt.graphics.width, 640);
    ASSERT_EQ(rt.graphics.height, 200);
    auto grey = [&](int x, int y) {
      const double xPt = marginLeft + (x + 0.5) * imageWidth / rt.graphics.width;
      const double yPt = marginTop + 0 * lineHeight + (y + 0.5) * imageHeight / rt.graphics.height;
      return page.atPoint(xPt, yPt, dpi);
    };
    const Px set[] = {{52, 36}, {52, 100}, {52, 140}, {200, 140}, {332, 140}};
    for (const Px& p : set) {
      ASSERT_TRUE(lit(p.x, p.y)) << p.x << "," << p.y;
      EXPECT_LT(grey(p.x, p.y), 80) << p.x << "," << p.y;
    }
    // Clear pixels with nothing set around them: left of the y axis between
    // two ticks, above the axis's top end, right of the x axis, open paper.
    const Px clear[] = {{49, 100}, {52, 33}, {336, 140}, {600, 100}};
    for (const Px& p : clear) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) ASSERT_FALSE(lit(p.x + dx, p.y + dy)) << p.x << "," << p.y;
      EXPECT_GT(grey(p.x, p.y), 175) << p.x << "," << p.y;
    }
  }

  // The document of the P-chart with its table: two pages, the picture
  // alone on the first (the "[screen copy ]" line of the byte stream is not
  // on paper), the table on the second.
  void expectWholeReport(const std::string& pdf) {
    ASSERT_EQ(qc::testing::pdfPageCount(pdf), 2);
    const std::vector<Page> pages = qc::testing::pdfPageLines(pdf);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], blankPage);
    const Page expected = tablePage();
    for (std::size_t line = 0; line < expected.size(); ++line)
      EXPECT_EQ(pages[1][line], expected[line]) << "line " << line;
    expectScreenCopyOnPageOne(pdf);
  }
};

TEST_F(PChartPdfTest, TheScreenCopyPageAndTheDataTablePage) {
  const rt::RunOutcome out = chart("P");
  EXPECT_FALSE(out.scriptEnded);
  ASSERT_EQ(status, chartStatus::drawn);
  EXPECT_TRUE(rt.printer.printedFiles.empty());  // the job goes on until the next key wait
  rt::endPrintJob(rt);
  const std::string pdf = onlyDocument();
  expectWholeReport(pdf);
}

// The file size limit of the process lowered to a few bytes, with SIGXFSZ
// ignored, so that writes into the printer's folder fail with EFBIG; both
// are put back when the paper is put in and in every case at the end.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    lift();
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  void lift() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

TEST_F(PChartPdfTest, OutOfPaperInTheMiddleOfTheJobAndF10PrintsEveryPageOnce) {
  std::string message;
  std::vector<std::string> hiddenAtTheMessage;
  // The limit comes down as P is pressed: the write of the first finished
  // page (the screen copy's) into the folder then runs out of paper.
  std::unique_ptr<FileSizeLimit> limit;
  whenKeyTaken(rt::Key{"P"}, [&] { limit = std::make_unique<FileSizeLimit>(4); });
  whenKeyTaken(rt::keys::f10, [&] {
    message = row(25);
    for (const auto& entry : std::filesystem::directory_iterator(pdfFolder))
      hiddenAtTheMessage.push_back(entry.path().filename());
    if (limit) limit->lift();  // paper put in
  });
  const rt::RunOutcome out = chart("P{F10}");
  limit.reset();
  EXPECT_FALSE(out.scriptEnded);
  EXPECT_FALSE(out.ended);
  EXPECT_EQ(keysLeft(), 0u);
  ASSERT_EQ(status, chartStatus::drawn);
  const std::string offered = "OUT OF PAPER, <F10> CONTINUE, <esc> QUIT TO DOS";
  EXPECT_EQ(message, offered + spaces(80 - static_cast<int>(offered.size())));
  EXPECT_EQ(row(25), spaces(80));
  // While the message was up the job was half written in its hidden file.
  ASSERT_EQ(hiddenAtTheMessage.size(), 1u);
  EXPECT_EQ(hiddenAtTheMessage[0].rfind(".print-", 0), 0u) << hiddenAtTheMessage[0];
  EXPECT_TRUE(hiddenAtTheMessage[0].ends_with(".part")) << hiddenAtTheMessage[0];

  rt::endPrintJob(rt);
  const std::string pdf = onlyDocument();  // and no hidden file left
  expectWholeReport(pdf);
}

// The worked example of three categories on samples 1 to 3 with "WITH": the
// screen copy, the category list and the data table, each on its own page.
TEST_F(PrintedPdfTest, AParetoRangeReportIsTheScreenCopyTheCategoryListAndTheDataTable) {
  st.partDetail[1] = "WIDGET";
  st.partDetail[2] = "GREEN WIDGET";
  st.studyComments[1] = blanks(30);
  st.studyComments[2] = blanks(30);
  ChartRequest request;
  auto& e = request.entry;
  e[1] = "DEFECT";
  e[2] = "1";
  e[3] = "3";
  e[4] = "1";
  e[5] = "3";
  e[6] = " 1";
  e[9] = "WITH";
  std::array<std::string, 81> names{};
  names[1] = "SCRATCH";
  names[2] = "DENT";
  names[3] = "CRACK";
  // Sizes 100, 100, 50; SCRATCH 2, 0, 1; DENT 0, 0, 0; CRACK 1, 1, 1.
  const SampleSeries series = seriesOf({100, 100, 50}, {});
  CategoryAmountTable amounts;
  const float a[3][3] = {{2, 0, 1}, {0, 0, 1}, {1, 0, 1}};
  for (int g = 1; g <= 3; ++g)
    for (int c = 1; c <= 3; ++c) amounts.at(g, c) = a[g - 1][c - 1];
  int status = -1;
  run("P", [&] { runPareto(st, request, status, series, amounts, names); });
  ASSERT_EQ(status, chartStatus::drawn);
  rt::endPrintJob(rt);

  const std::string pdf = onlyDocument();
  ASSERT_EQ(qc::testing::pdfPageCount(pdf), 3);
  const std::vector<Page> pages = qc::testing::pdfPageLines(pdf);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0], blankPage);  // the picture only
  // The category list: character 18 and the part line, an empty line, the
  // heading DEFECT TYPES (12) after 34 blanks, the categories two to a line
  // (the second from column 40), then the form feed.
  const Page list = pageOf({
      partLine,
      "",
      "",
      spaces(34) + "DEFECT TYPES",
      spaces(34) + std::string(12, '-'),
      std::string(80, '-'),
      " 1)  SCRATCH" + spaces(27) + " 2)  DENT",
      " 3)  CRACK",
  });
  // The data table: the line end after the form feed leaves line 0 empty;
  // sample positions every 10 columns from column 10.
  const Page table = pageOf({
      "",
      partLine,
      "",
      spaces(35) + "DATA TABLE",
      spaces(35) + std::string(10, '-'),
      std::string(79, '-'),
      std::string("SAMPLE # ") + "       1" + "  " + "       2" + "  " + "       3",
      "",
      std::string("DATE     ") + "    10-01" + " " + "    10-02" + " " + "    10-03",
      "",
      std::string("SIZE     ") + "      100" + " " + "      100" + " " + "       50",
      "",
      "DEFECT #",
      std::string(" 1       ") + "     2" + "    " + "     0" + "    " + "     1",
      std::string(" 2       ") + "     0" + "    " + "     0" + "    " + "     0",
      std::string(" 3       ") + "     1" + "    " + "     1" + "    " + "     1",
  });
  for (std::size_t line = 0; line < list.size(); ++line) {
    EXPECT_EQ(pages[1][line], list[line]) << "list line " << line;
    EXPECT_EQ(pages[2][line], table[line]) << "table line " << line;
  }
}

}  // namespace
}  // namespace defchart::testing
