// The chart program as a person uses it, from the package menu: a part with
// defect categories is typed in and saved, samples and their category
// amounts are added over two pages, the program is left and started again,
// the part is retrieved, every P-chart and Pareto analysis is drawn, a chart
// and its tables are printed, the part is deleted and the package is left.
//
// On an 80 by 24 terminal the screen's rows 1 to 23 are the terminal's rows
// 1 to 23 and its last line shows row 25, the message and key line; it shows
// row 24 instead when row 25 is blank and row 24 holds more than the frame's
// bottom line. Taller terminals show the 80 by 25 screen centred.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using namespace qc::e2e;
using qc::testing::cookedMode;
using qc::testing::TmuxSession;

// ---------------------------------------------------------------------------
// Reading what the terminal shows

// Columns col to col + n - 1 (1-based) of a line.
std::string columns(const std::string& line, int col, int n) {
  std::vector<std::string> g = cellsOf(line);
  std::string out;
  for (int c = std::max(col, 1); c < col + n && c <= static_cast<int>(g.size()); ++c)
    out += g[static_cast<std::size_t>(c - 1)];
  return out;
}

int width(const std::string& text) { return static_cast<int>(cellsOf(text).size()); }

// The field editor's fill character.
std::string fill(int n) { return repeated("■", n); }

const std::string blankRow(80, ' ');

// ---------------------------------------------------------------------------
// The data typed in

// Samples 1 to 10 (first page) of size 50, 11 and 12 (second page) of 100.
struct Sample {
  const char* date;
  const char* size;
  const char* defective;
};
const std::vector<Sample> samples = {
    {"03-01-2024", "50", "2"}, {"03-02-2024", "50", "0"}, {"03-03-2024", "50", "1"},  {"03-04-2024", "50", "0"},
    {"03-05-2024", "50", "3"}, {"03-06-2024", "50", "0"}, {"03-07-2024", "50", "0"},  {"03-08-2024", "50", "1"},
    {"03-09-2024", "50", "0"}, {"03-10-2024", "50", "2"}, {"03-11-2024", "100", "4"}, {"03-12-2024", "100", "1"},
};

// Fourteen categories of twenty reserved: with fourteen the Pareto table
// ends on row 22 and its totals line is row 24 of the screen.
const std::vector<std::string> categories = {"SCRATCH", "DENT", "CRACK", "BURR", "CHIP",  "STAIN", "WARP",
                                             "PIT",     "RUST", "BEND",  "GAP",  "FLASH", "VOID",  "SEAM"};

// Amounts of SCRATCH, DENT and CRACK for the samples with defectives, in
// the order they are entered. Totals: SCRATCH 6, DENT 5, CRACK 3 of 14.
struct Amounts {
  int sample;
  const char* keys;  // typed on the amounts screen: each amount, Enter to the next category
};
const std::vector<Amounts> amounts = {
    {1, "1\r1"}, {3, "\r\r1"}, {5, "2\r\r1"}, {8, "1"}, {10, "\r2"}, {11, "2\r1\r1"}, {12, "\r1"},
};

const std::string heading = "HINGE PLANT QA";  // 14 characters: centred without a half column

std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(0, n)), ' '); }

// Left- and right-aligned in n columns.
std::string padded(const std::string& s, int n) { return s + blanks(n - width(s)); }

std::string right(const std::string& s, int n) { return blanks(n - width(s)) + s; }

// One P-chart: the basis and limit selection typed, what the legend shows.
struct PChartCase {
  const char* basisKeys;  // typed into the basis field (and the block fields)
  char limit;
  const char* specified;   // PB' in per cent for limits 3 and 4
  std::string title;       // after "NUMBER "
  const char* blockShown;  // row 22 from column 48, for a block
  // Rows 14 to 16 from column 51.
  std::string legend14, legend15, legend16;
  bool print = false;
};

// Worked out from the samples: 12 samples, 500 items in the first ten and
// 200 in the last two, so the average size is 58.33; the fractions'
// plain mean is PB; sigma = sqrt(PB (1 - PB) / 58.33), UCL = PB + 3 sigma.
//   all defectives: fractions sum to 0.23, PB = 1.92 %, sigma 1.795 %
//   category 3 (CRACK): 0.05, PB = 0.42 %, sigma 0.843 %
//   block 1 2 (SCRATCH, DENT): 0.18, PB = 1.50 %, sigma 1.591 %
//   specified PB' 2 %: sigma 1.833 %; 0.8 %: 1.166 %; 1 %: 1.303 %
const std::string average = "AVERAGE SAMPLE SIZE=    58";
const std::vector<PChartCase> pCharts = {
    {"a\r", '1', "", "DEFECTIVE", "", average, "UCL= 7.30     LCL= 0.00", "PB= 1.92      SIGMA= 1.795", true},
    {"a\r", '2', "", "DEFECTIVE", "", "", "", "PB= 1.92"},
    {"a\r", '3', "2", "DEFECTIVE", "", average, "UCL= 7.50     LCL= 0.00", "PB'= 2.00     SIGMA= 1.833"},
    {"a\r", '4', "2", "DEFECTIVE", "", "", "", "P'= 2.00"},
    {"3\r", '1', "", "CRACK", "", average, "UCL= 2.95     LCL= 0.00", "PB= 0.42      SIGMA= 0.843"},
    {"3\r", '2', "", "CRACK", "", "", "", "PB= 0.42"},
    {"3\r", '3', ".8", "CRACK", "", average, "UCL= 4.30     LCL= 0.00", "PB'= 0.80     SIGMA= 1.166"},
    {"3\r", '4', ".8", "CRACK", "", "", "", "P'= 0.80"},
    {"b\r1\r2\r\r", '1', "", "(BLOCK):", " 1 2", average, "UCL= 6.27     LCL= 0.00", "PB= 1.50      SIGMA= 1.591"},
    {"b\r1\r2\r\r", '2', "", "(BLOCK):", " 1 2", "", "", "PB= 1.50"},
    {"b\r1\r2\r\r", '3', "1", "(BLOCK):", " 1 2", average, "UCL= 4.91     LCL= 0.00", "PB'= 1.00     SIGMA= 1.303"},
    {"b\r1\r2\r\r", '4', "1", "(BLOCK):", " 1 2", "", "", "P'= 1.00"},
};

// One Pareto analysis.
struct ParetoCase {
  char type;
  std::string title;                // the category title, DEFECT unless typed
  std::string shareHeader;          // row 8 from column 38
  std::vector<std::string> shares;  // "##.##" or "####,###": SCRATCH, DENT, CRACK, then the empty ones
  std::string unit;                 // row 22, column 77
  std::string totals;               // row 24 from column 31
  std::string totalsLabel;          // row 24 from column 52
  bool print = false;
};

// Totals SCRATCH 6, DENT 5, CRACK 3, the other eleven 0: 14 defects in 700
// items. Shares of 14 (types 1 and 3) or of 700 (types 2 and 4), in per
// cent or in parts per million.
const std::vector<ParetoCase> paretos = {
    {'1',
     "DEFECT",
     "#       %",
     {"42.86", "35.71", "21.43", " 0.00"},
     "(%)",
     right("14", 7),
     " % OF TOTAL DEFECTS",
     true},
    {'2',
     "DEFECT",
     "#       %",
     {" 0.86", " 0.71", " 0.43", " 0.00"},
     "(%)",
     right("2.00", 18),
     "  % OF TOTAL SAMPLED"},
    {'3',
     "FLAW",
     "#      PPM",
     {" 428,571", " 357,143", " 214,286", "       0"},
     "PPM",
     right("14", 7),
     "PPM OF TOTAL FLAWS"},
    {'4',
     "DEFECT",
     "#      PPM",
     {"   8,571", "   7,143", "   4,286", "       0"},
     "PPM",
     right("20,000", 19),
     "  PPM OF TOTAL SAMPLED"},
};

// ---------------------------------------------------------------------------

class DefchartFlow : public ::testing::TestWithParam<Terminal> {
 protected:
  void SetUp() override {
    fs::create_directories(work.path() / "DATA");
    // As DOS writes it: CR LF line ends and a DOS-style data path.
    work.write("SP.DAT", "DATA\\\r\nC\r\n0\r\n" + heading + "\r\n");
    printer = work.path() / "printer.out";
    const std::string menu = (qc::e2e::packageDir() / "PKGMENU").string();
    // A shell starts the package menu and stays after it, saying how it
    // ended and how it left the terminal.
    tmux.emplace(qc::testing::TmuxOptions{
        .argv = {"sh", "-c", "\"$0\"; echo \"ENDED $?\"; stty -a; echo SETTINGS SHOWN; exec sleep 120", menu},
        .term = GetParam().term,
        .workdir = work.path(),
        .width = 80,
        .height = GetParam().height,
        .env = {{"QC_PRINTER", "raw:" + printer.string()}}});
  }

  int height() const { return GetParam().height; }
  Palette palette() const { return paletteOf(GetParam().term); }

  void keys(std::initializer_list<std::string> names) { tmux->sendKeys(names); }
  void type(const std::string& text) { tmux->sendText(text); }

  // Waits for the next screen by a text of it.
  void arrive(const std::string& text) {
    ASSERT_TRUE(tmux->waitForText(text)) << "waiting for \"" << text << "\"\n" << tmux->capture();
  }

  // Waits until a screen row holds `text` at `col`.
  void arriveAt(int row, int col, const std::string& text, int lastLine = 25) {
    bool shown = TmuxSession::waitFor([&] {
      auto r = shownRow(*tmux, height(), row, lastLine);
      return r && columns(*r, col, width(text)) == text;
    });
    ASSERT_TRUE(shown) << "waiting for \"" << text << "\" at row " << row << ", column " << col << "\n"
                       << tmux->capture();
  }

  // A whole screen row, when the terminal shows it.
  void expectRow(int row, const std::string& expected, int lastLine = 25) {
    auto r = shownRow(*tmux, height(), row, lastLine);
    if (!r) return;
    EXPECT_EQ(*r, expected) << "screen row " << row;
  }
  // A framed row holding these texts and blanks.
  void expectRow(int row, Placed texts) { expectRow(row, framed(texts)); }

  // Part of a row.
  void expectAt(int row, int col, const std::string& expected, int lastLine = 25) {
    auto r = shownRow(*tmux, height(), row, lastLine);
    if (!r) return;
    EXPECT_EQ(columns(*r, col, width(expected)), expected) << "screen row " << row << ", column " << col;
  }

  // The frame every text screen has; rows 24 (its bottom) and 25 (blank)
  // share the last line of a 24-row terminal, which then shows row 25.
  void expectFrame(std::initializer_list<int> separators = {}) {
    expectRow(1, frameTop);
    expectRow(3, frameSplit);
    for (int r : separators) expectRow(r, frameSplit);
    expectRow(24, frameBottom);
    expectRow(25, blankRow);
    EXPECT_EQ(renditionAt(*tmux, height(), 1, 1), palette().frame) << "frame";
  }

  void expectCursorAt(int row, int col) {
    EXPECT_EQ(tmux->display("#{cursor_y},#{cursor_x}"),
              std::to_string(terminalLineOf(height(), row)) + "," + std::to_string(col - 1))
        << "cursor";
  }

  // The legend of field moves, rows 20 to 22 from column 28.
  void expectEditKeyLegend(const std::string& row20 = "", const std::string& row21 = "") {
    expectRow(20, framed({{2, row20}, {28, "<Enter>     Next field"}}));
    expectRow(21, framed({{2, row21}, {28, "<Ctrl>+<═►> Next field"}}));
    expectRow(22, framed({{28, "<Ctrl>+<◄═> Prev field"}}));
  }

  void expectPartHeader(int row, const std::string& study) {
    expectRow(row, {{2, "PART #: BRKT-7"}, {30, "DESCRIPTION: HINGE BRACKET"}, {60, "STUDY #: " + study}});
    EXPECT_EQ(renditionAt(*tmux, height(), row, 2), palette().frame) << "part header";
  }

  // --- the steps

  void startAtPackageMenu();
  void openChartProgram();
  void typePart();
  void addSamples();
  void enterCategoryAmounts();
  void leaveToPackageMenuAndComeBack();
  void retrieveThePart();
  void checkTheSamplesAreThere();
  void openReports();
  void drawPCharts();
  void drawParetoAnalyses();
  void checkPrinted();
  void deleteThePart();
  void leaveThePackage();

  void expectSamplesPage(int first, int lines, const std::string& modeWord);
  void expectPChart(const PChartCase& c);
  void expectPareto(const ParetoCase& c);

  qc::e2e::WorkDir work;
  fs::path printer;
  std::optional<TmuxSession> tmux;
};

void DefchartFlow::startAtPackageMenu() {
  ASSERT_NO_FATAL_FAILURE(arrive("MAIN MENU"));
  expectFrame();
  expectAt(2, 9, "QUALITY CONTROL PACKAGE");
  expectRow(9, {{9, "<F1> Attribute Charts/Pareto Analysis  (defchart)"}});
  expectRow(11, {{9, "<F2> Design of Experiments  (anova)"}});
  expectRow(23, {{2, "<Esc>  Exit"}});
  EXPECT_EQ(renditionAt(*tmux, height(), 9, 9), palette().text);
  EXPECT_EQ(renditionAt(*tmux, height(), 2, 9), palette().title);
}

void DefchartFlow::openChartProgram() {
  keys({"F1"});
  ASSERT_NO_FATAL_FAILURE(arrive("OPTION MENU"));
  expectFrame();
  expectRow(2, {{9, "ATTRIBUTE CHARTS/PARETO ANALYSIS          OPTION MENU"}});
  expectRow(5, {{9, "Entry/Edit"}, {52, "Routines for Current Part"}});
  expectRow(6, {{9, "----------"}, {52, "-------------------------"}});
  expectRow(7, {{9, "<F1> Part Detail"}, {52, "<F4> File Retrieve"}});
  expectRow(8, {{9, "<F2> Category Names (i.e. Defect Names)"}, {52, "<F5> File Save"}});
  expectRow(9, {{9, "<F3> Samples"}, {52, "<F6> File Delete"}});
  expectRow(10, {{52, "<F7> Studies"}});
  expectRow(11, {{52, "<F8> Reports"}});
  expectRow(12, {{52, "<F9> Clear Memory"}});
  expectRow(23, {{2, "Data Path: DATA\\"}});
  EXPECT_EQ(renditionAt(*tmux, height(), 2, 50), palette().title);
  EXPECT_EQ(renditionAt(*tmux, height(), 7, 9), palette().text);
}

void DefchartFlow::typePart() {
  keys({"F1"});
  ASSERT_NO_FATAL_FAILURE(arrive("PART DETAIL"));
  expectFrame({16, 18});
  expectRow(2, {{9, "PART DETAIL"}, {65, "NEW"}});
  expectRow(4, {{2, "Part #:"}, {17, fill(15)}, {38, "Part Description:"}, {56, fill(15)}});
  expectRow(6, {{2, "Title Field 1:"}, {17, fill(15)}, {38, "Content:"}, {56, fill(15)}});
  expectRow(13, {{2, "Reserved Categories:"}, {23, fill(2)}});
  expectRow(14, {{2, "(Valid Amounts are: 0,20,40,80)"}});
  expectEditKeyLegend("<PgUp> Prev Page", "<PgDn> Next Page");
  expectRow(23, {{2, "<Esc>  Exit"}});
  expectCursorAt(4, 17);
  EXPECT_EQ(renditionAt(*tmux, height(), 4, 17), palette().text) << "a field";
  EXPECT_EQ(renditionAt(*tmux, height(), 2, 65), palette().title);

  // Typed in lower case, shown and kept in upper case.
  type("brkt-7\rhinge bracket\rline\ra3\rshift\rday\roperator\rkim\rfirst run\r20");
  ASSERT_NO_FATAL_FAILURE(arriveAt(13, 23, "20"));
  expectRow(4, {{2, "Part #:"}, {17, "BRKT-7" + fill(9)}, {38, "Part Description:"}, {56, "HINGE BRACKET" + fill(2)}});
  // A title field's name labels its content.
  expectRow(6, {{2, "Title Field 1:"}, {17, "LINE" + fill(11)}, {38, "LINE:"}, {56, "A3" + fill(13)}});
  expectRow(7, {{2, "Title Field 2:"}, {17, "SHIFT" + fill(10)}, {38, "SHIFT:"}, {56, "DAY" + fill(12)}});
  expectRow(8, {{2, "Title Field 3:"}, {17, "OPERATOR" + fill(7)}, {38, "OPERATOR:"}, {56, "KIM" + fill(12)}});
  expectRow(11, {{2, "Comment:"}, {17, "FIRST RUN" + fill(21)}});

  // Twenty reserved: one page of category names.
  keys({"NPage"});
  ASSERT_NO_FATAL_FAILURE(arrive("# of CATEGORIES:"));
  expectRow(4, {{2, "# of CATEGORIES:"}, {20, fill(2)}, {30, "(# Reserved: 20)"}});
  expectRow(6, {{2, " 1:"}, {10, fill(15)}, {42, " 2:"}, {50, fill(15)}});
  expectRow(15, {{2, "19:"}, {10, fill(15)}, {42, "20:"}, {50, fill(15)}});
  std::string names = "14\r";
  for (const std::string& n : categories) {
    std::string lower = n;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    names += lower + "\r";
  }
  type(names);
  ASSERT_NO_FATAL_FAILURE(arriveAt(12, 50, "SEAM"));
  expectRow(4, {{2, "# of CATEGORIES:"}, {20, "14"}, {30, "(# Reserved: 20)"}});
  for (int i = 0; i < 10; ++i) {
    auto name = [&](int k) {
      if (k >= 14) return fill(15);
      const std::string& n = categories[static_cast<std::size_t>(k)];
      return n + fill(15 - width(n));
    };
    auto number = [](int k) { return (k + 1 < 10 ? " " : "") + std::to_string(k + 1) + ":"; };
    expectRow(6 + i, {{2, number(2 * i)}, {10, name(2 * i)}, {42, number(2 * i + 1)}, {50, name(2 * i + 1)}});
  }
  expectCursorAt(13, 10);  // on category 15, the first one not named

  // Back at the menu, F5 saves the part with its first study; the samples
  // screen then shows study 1.
  keys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(arrive("OPTION MENU"));
  keys({"F5"});
  keys({"F3"});
}

// A page of the samples screen: `lines` samples from `first`, stored ones
// for editing (mode word EDIT) or blank new ones.
void DefchartFlow::expectSamplesPage(int first, int lines, const std::string& modeWord) {
  const bool edit = modeWord == "EDIT";
  expectFrame({16, 18});
  expectRow(2, {{9, "SAMPLES ENTRY/EDIT"}, {65, modeWord}});
  expectRow(4, {{2, "ITEM       DATE    SAMPLE SIZE   NO. DEFECTIVE  DELETE"}});
  for (int k = 0; k < 10; ++k) {
    int n = first + k;
    std::string number = std::string(n < 10 ? "   " : "  ") + std::to_string(n) + ":";
    if (k >= lines) {
      expectRow(5 + k, framed({}));
    } else if (edit) {
      const Sample& s = samples[static_cast<std::size_t>(n - 1)];
      expectRow(5 + k, {{2, number}, {10, s.date}, {24, s.size}, {38, s.defective}, {52, "N"}});
    } else {
      expectAt(5 + k, 2, number);
      expectAt(5 + k, 24, fill(6) + "        " + fill(6) + "        N");
    }
  }
  expectPartHeader(17, "1");
  expectRow(19, {{2, "<F1> Categories"}});
  expectRow(20,
            {{2, "<F4> Retrieve Samples"}, {28, "<Enter>     Next field"}, {56, edit ? "<PgUp> Prev 10 Samples" : ""}});
  expectRow(21, {{2, "<F5> Save Samples"}, {28, "<Ctrl>+<═►> Next field"}, {56, edit ? "<PgDn> Next 10 Samples" : ""}});
  expectRow(22, framed({{2, "<F9> Add Samples"}, {28, "<Ctrl>+<◄═> Prev field"}}));
  expectRow(23, {{2, "<Esc>  Exit"}, {28, "↑ / ↓       Up/Down Line"}});
}

void DefchartFlow::addSamples() {
  ASSERT_NO_FATAL_FAILURE(arrive("SAMPLES ENTRY/EDIT"));
  ASSERT_NO_FATAL_FAILURE(arriveAt(5, 2, "   1:"));
  expectSamplesPage(1, 10, "ADD SAMPLES");
  expectCursorAt(5, 10);

  // A line: date, size, number defective; Enter passes the delete mark "N".
  auto typeLines = [&](std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i)
      text += std::string(samples[i].date) + "\r" + samples[i].size + "\r" + samples[i].defective + "\r\r";
    type(text);
  };
  typeLines(0, 10);
  ASSERT_NO_FATAL_FAILURE(arriveAt(14, 38, "2" + fill(5)));
  expectRow(5, {{2, "   1:"}, {10, "03-01-2024"}, {24, "50" + fill(4)}, {38, "2" + fill(5)}, {52, "N"}});
  expectRow(14, {{2, "  10:"}, {10, "03-10-2024"}, {24, "50" + fill(4)}, {38, "2" + fill(5)}, {52, "N"}});

  // F5 stores the page and opens a fresh one after it, the mode word gone.
  keys({"F5"});
  ASSERT_NO_FATAL_FAILURE(arriveAt(5, 2, "  11:"));
  expectSamplesPage(11, 10, "");

  typeLines(10, 12);
  ASSERT_NO_FATAL_FAILURE(arriveAt(6, 38, "1" + fill(5)));
  expectRow(5, {{2, "  11:"}, {10, "03-11-2024"}, {24, "100" + fill(3)}, {38, "4" + fill(5)}, {52, "N"}});
  keys({"F5"});
  ASSERT_NO_FATAL_FAILURE(arriveAt(5, 2, "  13:"));
  expectSamplesPage(13, 10, "");
}

void DefchartFlow::enterCategoryAmounts() {
  // F4 and Enter on the start number offered, 1: the stored samples for editing.
  keys({"F4"});
  ASSERT_NO_FATAL_FAILURE(arrive("TOTAL SAMPLES:"));
  expectAt(8, 56, "TOTAL SAMPLES:  12   ");
  expectAt(9, 56, "START AT #:  1      ");
  keys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(arriveAt(5, 2, "   1:"));
  expectSamplesPage(1, 10, "EDIT");

  // F1 on a line opens its sample's amounts; after F5 that sample heads the
  // edit page, so Down moves on to the next ones.
  int onTop = 1;
  for (const Amounts& a : amounts) {
    SCOPED_TRACE("sample " + std::to_string(a.sample));
    for (int line = onTop; line < a.sample; ++line) keys({"Down"});
    keys({"F1"});
    const std::string title = "CATEGORY ENTRIES FOR SAMPLE #:  " + std::to_string(a.sample);
    ASSERT_NO_FATAL_FAILURE(arriveAt(2, 2, title + " "));
    const Sample& s = samples[static_cast<std::size_t>(a.sample - 1)];
    if (a.sample == 1) {
      expectFrame({16, 18});
      expectRow(2, {{2, title}, {43, "CATEGORIES USED: 14    RESERVED:  20"}});
      EXPECT_EQ(renditionAt(*tmux, height(), 2, 2), palette().frame) << "sample title";
      expectRow(4, {{20, "Enter at Least 2 Defects"}});
      expectRow(5, {{2, " 1:SCRATCH        :"}, {22, "0"}, {42, " 2:DENT           :"}, {62, "0"}});
      expectRow(11, {{2, "13:VOID           :"}, {22, "0"}, {42, "14:SEAM           :"}, {62, "0"}});
      expectRow(12, {{2, "15:               :"}, {42, "16:               :"}});
      expectPartHeader(17, "1");
      expectRow(19, {{2, "<F5> Save Category Amounts"}});
      expectRow(20, {{28, "<Enter>     Next field"}, {56, "<PgUp> Prev Categories"}});
      expectRow(21, {{28, "<Ctrl>+<═►> Next field"}, {56, "<PgDn> Next Categories"}});
      expectRow(22, {{28, "<Ctrl>+<◄═> Prev field"}});
      expectRow(23, {{2, "<Esc>  Exit"}});
      expectCursorAt(5, 22);
    }
    expectRow(4, {{20, std::string("Enter at Least ") + s.defective + " Defects"}});
    type(a.keys);
    if (a.sample == 1) {
      // Typing overwrites the 0 each used category starts with.
      ASSERT_NO_FATAL_FAILURE(arriveAt(5, 62, "1     "));
      expectRow(5, {{2, " 1:SCRATCH        :"}, {22, "1"}, {42, " 2:DENT           :"}, {62, "1"}});
    }
    keys({"F5"});
    onTop = a.sample;
    if (a.sample == 12) break;  // the last stored sample: a fresh add page follows
    std::string number = std::string(a.sample < 10 ? "   " : "  ") + std::to_string(a.sample) + ":";
    ASSERT_NO_FATAL_FAILURE(arriveAt(5, 2, number));
    expectRow(2, {{9, "SAMPLES ENTRY/EDIT"}, {65, "EDIT"}});
  }
  ASSERT_NO_FATAL_FAILURE(arriveAt(5, 2, "  13:"));
  expectSamplesPage(13, 10, "ADD SAMPLES");
}

void DefchartFlow::leaveToPackageMenuAndComeBack() {
  keys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(arrive("OPTION MENU"));
  // Nothing was typed on a part screen since the save: no question.
  keys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(startAtPackageMenu());
  ASSERT_NO_FATAL_FAILURE(openChartProgram());
}

void DefchartFlow::retrieveThePart() {
  keys({"F4"});
  ASSERT_NO_FATAL_FAILURE(arrive("RETRIEVE"));
  expectFrame({16, 18});
  expectRow(2, {{9, "PART DETAIL"}, {65, "RETRIEVE"}});
  expectRow(4, {{2, "Item #"}, {10, "Part No"}, {34, "Description"}});
  expectRow(5, {{2, " 1"}, {10, "BRKT-7"}, {34, "HINGE BRACKET"}});
  expectRow(6, framed({}));
  expectAt(17, 1, "║ Enter Selection: " + fill(3));
  expectRow(20, {{2, "<PgUp> Prev Page"}});
  expectRow(21, {{2, "<PgDn> Next Page"}});
  expectRow(22, framed({}));
  expectRow(23, {{2, "<Esc>  Exit"}});
  expectCursorAt(17, 20);
  type("1\r");
  ASSERT_NO_FATAL_FAILURE(arrive("OPTION MENU"));
}

void DefchartFlow::checkTheSamplesAreThere() {
  // F3: the latest study, a fresh page after its twelve samples.
  keys({"F3"});
  ASSERT_NO_FATAL_FAILURE(arrive("SAMPLES ENTRY/EDIT"));
  ASSERT_NO_FATAL_FAILURE(arriveAt(5, 2, "  13:"));
  expectSamplesPage(13, 10, "ADD SAMPLES");
  keys({"F4"});
  ASSERT_NO_FATAL_FAILURE(arrive("TOTAL SAMPLES:  12"));
  keys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(arriveAt(5, 2, "   1:"));
  expectSamplesPage(1, 10, "EDIT");
  keys({"NPage"});
  ASSERT_NO_FATAL_FAILURE(arriveAt(5, 2, "  11:"));
  expectSamplesPage(11, 2, "EDIT");
  // The amounts of sample 11 under the retrieved names.
  keys({"F1"});
  ASSERT_NO_FATAL_FAILURE(arrive("CATEGORY ENTRIES FOR SAMPLE #:  11"));
  expectRow(4, {{20, "Enter at Least 4 Defects"}});
  expectRow(5, {{2, " 1:SCRATCH        :"}, {22, "2"}, {42, " 2:DENT           :"}, {62, "1"}});
  expectRow(6, {{2, " 3:CRACK          :"}, {22, "1"}, {42, " 4:BURR           :"}, {62, "0"}});
  keys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(arriveAt(5, 2, "  11:"));
  expectSamplesPage(11, 2, "EDIT");
  keys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(arrive("OPTION MENU"));
}

void DefchartFlow::openReports() {
  keys({"F8"});
  ASSERT_NO_FATAL_FAILURE(arrive("<F1> P-Chart"));
  expectFrame({16, 18});
  expectAt(2, 1, "║       REPORTS ");
  expectRow(5, {{4, "<F1> P-Chart"}});
  expectRow(8, {{4, "<F2> Pareto Analysis"}});
  expectRow(9, framed({}));  // the part has categories
  expectRow(11, {{4, "<F3> Sample Range"}});
  expectRow(15, {{4, "<F4> Charts WITH/WITHOUT Data Table: WITHOUT"}});
  expectPartHeader(17, "1");
  for (int r = 19; r <= 22; ++r) expectRow(r, framed({}));
  expectRow(23, {{2, "<Esc>  Exit"}});
  // The printed charts come with their data tables.
  keys({"F4"});
  ASSERT_NO_FATAL_FAILURE(arrive("Data Table: WITH "));
}

void DefchartFlow::expectPChart(const PChartCase& c) {
  // The graphics screen: its texts as text, lines and points as braille.
  const int last = lastLineRow(blankRow, blankRow);  // rows 24 and 25 are blank: row 25
  expectAt(1, 1, padded("", 22) + heading);
  expectAt(1, 60, "DATE: ");
  expectAt(3, 48, padded("PART NO.: BRKT-7", 33));
  expectAt(4, 48, "DESCRIPTION: HINGE BRACKET");
  expectAt(5, 2, "P(%)");
  expectAt(5, 22, "P-CHART");
  expectAt(6, 22, "-------");
  expectAt(5, 48, "LINE           : A3");
  expectAt(6, 48, "SHIFT          : DAY");
  expectAt(7, 48, "OPERATOR       : KIM");
  expectAt(8, 48, "STUDY NO.: 1");
  expectAt(9, 48, padded("FIRST RUN", 33));
  expectAt(11, 48, padded("SAMPLES 1 - 12", 33));
  expectAt(12, 48, padded("03-01-2024 TO 03-12-2024", 33));
  expectAt(14, 51, padded(c.legend14, 30));
  expectAt(15, 51, padded(c.legend15, 30));
  expectAt(16, 51, padded(c.legend16, 30));
  const bool specified = c.limit == '3' || c.limit == '4';
  expectAt(18, 49, padded(specified ? "* CONTROL LIMITS SPECIFIED" : "* CONTROL LIMITS CALCULATED", 32));
  // Twelve samples: an x scale of 25, ticks and labels at 5 to 25.
  expectRow(19, placed({{14, "5"}, {21, "10"}, {27, "15"}, {34, "20"}, {41, "25"}}));
  expectAt(20, 49, padded("ANALYSIS BASED ON", 32));
  expectAt(21, 49, padded("NUMBER " + c.title, 32));
  expectRow(22, placed({{48, c.blockShown}}));
  expectRow(23, blankRow);
  expectRow(24, blankRow, last);
  expectRow(25, blankRow, last);
  if (c.limit == '1' || c.limit == '3') {
    // The scale tops at the UCL, above every sample: the UCL on row 8, the
    // LCL (0) on the zero line, row 16.
    expectAt(8, 41, " UCL ");
    expectAt(16, 41, " LCL ");
  }
  EXPECT_EQ(renditionAt(*tmux, height(), 5, 22), palette().title) << "chart text";
}

void DefchartFlow::drawPCharts() {
  keys({"F1"});
  ASSERT_NO_FATAL_FAILURE(arrive("Limit Selection:"));
  expectFrame({16, 18});
  expectAt(2, 1, "║       REPORTS ");
  expectRow(4, {{4, "P-Chart         - Samples  1 to  12"}});
  expectRow(6, {{4, "    Analysis Based on: All Defectives (A): A" + fill(1)}});
  expectRow(7, {{27, "Specific Category - cat. #"}});
  expectRow(8, {{27, "Block of Categories - B"}});
  expectRow(9, {{4, "    Limit Selection: 1"}});
  expectRow(11, {{15, "1. Calculated Limits based on Average Sample Size"}});
  expectRow(12, {{15, "2. Calculated Limits based on Individual Sample Sizes"}});
  expectRow(13, {{15, "3. Specified Limits based on Average Sample Size"}});
  expectRow(14, {{15, "4. Specified Limits based on Individual Sample Sizes"}});
  expectPartHeader(17, "1");
  expectRow(19, {{2, "<F5> Display Chart"}});
  expectEditKeyLegend();
  expectRow(23, {{2, "<Esc>  Exit"}});
  expectCursorAt(6, 47);

  for (const PChartCase& c : pCharts) {
    SCOPED_TRACE(std::string("basis ") + c.title + ", limit selection " + c.limit);
    type(c.basisKeys);
    if (*c.blockShown) {
      // The block as typed, shown again after its end.
      ASSERT_NO_FATAL_FAILURE(arriveAt(6, 47, "B" + fill(1) + "  1  2 "));
    }
    type(std::string(1, c.limit));
    keys({"F5"});
    if (*c.specified) {
      ASSERT_NO_FATAL_FAILURE(arriveAt(9, 30, "Enter PB'(%): " + fill(5)));
      expectRow(9, {{4, std::string("    Limit Selection: ") + c.limit}, {30, "Enter PB'(%): " + fill(5)}});
      type(std::string(c.specified) + "\r");
    }
    ASSERT_NO_FATAL_FAILURE(arriveAt(21, 49, "NUMBER " + c.title));
    if (*c.blockShown) {
      ASSERT_NO_FATAL_FAILURE(arriveAt(22, 48, c.blockShown));
    }
    expectPChart(c);
    if (&c == &pCharts.front()) {
      // The y scale: six labels from 0 to 125 % of the top, the UCL 7.30.
      const char* labels[] = {" 0.00", " 1.83", " 3.65", " 5.48", " 7.30", " 9.13"};
      for (int t = 0; t <= 5; ++t) expectAt(16 - 2 * t, 1, labels[t]);
    }
    // P prints the chart (and its data table); Esc only leaves it.
    keys({c.print ? "p" : "Escape"});
    ASSERT_NO_FATAL_FAILURE(arrive("Limit Selection: 1"));
    // The choices are back at their defaults.
    expectRow(6, {{4, "    Analysis Based on: All Defectives (A): A" + fill(1)}});
  }
  keys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(arrive("<F2> Pareto Analysis"));
}

void DefchartFlow::expectPareto(const ParetoCase& c) {
  // Fourteen categories: the table takes rows 9 to 22 and the totals row
  // 24, with row 25 blank; a 24-row terminal shows row 24 on its last line.
  const std::string row24 = placed({{1, "TOTAL SAMPLED:        700"}, {31, c.totals}, {52, c.totalsLabel}});
  const int last = lastLineRow(row24, blankRow);
  EXPECT_EQ(last, 24);
  expectAt(1, 1, padded("", 25) + heading);
  expectAt(1, 65, "DATE: ");
  expectAt(2, 1, padded(" PART NUMBER: BRKT-7", 44) + "DESCRIPTION: HINGE BRACKET");
  expectAt(3, 1, padded(" LINE           : A3", 44) + "03-01-2024 TO 03-12-2024");
  expectAt(4, 1, padded(" SHIFT          : DAY", 44) + "SAMPLE  1 TO  12");
  expectAt(5, 1, padded(" OPERATOR       : KIM", 44) + "STUDY NO.:  1");
  expectRow(6, placed({{2, "FIRST RUN"}}));
  expectRow(7, placed({{36, c.title + "S"}}));
  expectRow(8, placed({{1, c.title + " TYPE"}, {38, c.shareHeader}, {60, "PARETO ANALYSIS"}}));
  // The categories by their totals, the empty ones from the highest number.
  std::vector<std::pair<std::string, int>> order = {{"SCRATCH", 6}, {"DENT", 5}, {"CRACK", 3}};
  for (int k = 13; k >= 3; --k) order.push_back({categories[static_cast<std::size_t>(k)], 0});
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::string& share = c.shares[std::min<std::size_t>(k, 3)];
    // The name in 30 columns, the total in 7, then the share (6 or 4 blanks before it).
    const std::string gap(c.type <= '2' ? 6 : 4, ' ');
    expectAt(9 + static_cast<int>(k), 1,
             padded(order[k].first, 30) + right(std::to_string(order[k].second), 7) + padded(gap + share, 14));
  }
  // The largest category's bar fills the bar area, columns 52 to 74.
  auto top = shownRow(*tmux, height(), 9);
  ASSERT_TRUE(top);
  for (int col = 52; col <= 74; ++col) EXPECT_NE(columns(*top, col, 1), " ") << "bar at column " << col;
  EXPECT_EQ(columns(*top, 75, 6), "      ");
  expectAt(22, 77, c.unit + " ");
  expectRow(23, blankRow);
  expectRow(24, row24, last);
  expectRow(25, blankRow, last);
  if (height() == 24) {
    EXPECT_EQ(tmux->row(23), row24) << "the last line shows row 24";
  }
  EXPECT_EQ(renditionAt(*tmux, height(), 8, 60), palette().title) << "chart text";
}

void DefchartFlow::drawParetoAnalyses() {
  keys({"F2"});
  ASSERT_NO_FATAL_FAILURE(arrive("Category Title:"));
  expectFrame({16, 18});
  expectAt(2, 1, "║       REPORTS ");
  expectRow(4, {{4, "Pareto Analysis - Samples  1 to  12"}});
  expectRow(6, {{4, "    Category Title: DEFECT" + fill(9)}});
  expectRow(8, {{4, "    Report Type: 1"}});
  expectRow(10, {{15, "1. % of Total DEFECTS"}});
  expectRow(11, {{15, "2. % of Total Sampled"}});
  expectRow(12, {{15, "3. PPM of Total DEFECTS"}});
  expectRow(13, {{15, "4. PPM of Total Sampled"}});
  expectPartHeader(17, "1");
  expectRow(19, {{2, "<F5> Display Chart"}});
  expectEditKeyLegend("", "<F6> All Samples");
  expectRow(23, {{2, "<Esc>  Exit"}});
  expectCursorAt(6, 24);

  for (const ParetoCase& c : paretos) {
    SCOPED_TRACE(std::string("report type ") + c.type);
    if (c.title != "DEFECT") {
      // Typing overwrites: FLAW over DEFECT leaves CT, which Del removes.
      type("flaw");
      keys({"DC", "DC"});
      type("\r");
      // The report types are drawn again with the new title.
      ASSERT_NO_FATAL_FAILURE(arriveAt(10, 15, "1. % of Total " + c.title + "S "));
      expectRow(12, {{15, "3. PPM of Total " + c.title + "S"}});
      expectRow(6, {{4, "    Category Title: " + c.title + fill(15 - width(c.title))}});
    } else {
      type("\r");
    }
    type(std::string(1, c.type));
    keys({"F5"});
    ASSERT_NO_FATAL_FAILURE(arriveAt(22, 77, c.unit));
    ASSERT_NO_FATAL_FAILURE(arriveAt(24, 52, c.totalsLabel, 24));
    expectPareto(c);
    keys({c.print ? "p" : "Escape"});
    ASSERT_NO_FATAL_FAILURE(arrive("Category Title: DEFECT"));
    expectRow(8, {{4, "    Report Type: 1"}});
  }
  keys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(arrive("<F2> Pareto Analysis"));
  keys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(arrive("OPTION MENU"));
}

void DefchartFlow::checkPrinted() {
  // Printed: the P-chart of all defectives and its data table, then the
  // first Pareto analysis with its category list and table.
  const std::string out = fileText(printer);
  ASSERT_FALSE(out.empty()) << "nothing printed";
  for (int copy : {1, 2}) {
    const std::string png = printer.string() + "-00" + std::to_string(copy) + ".png";
    EXPECT_NE(out.find("[screen copy " + png + "]"), std::string::npos) << out;
    // A PNG of the 640 by 200 chart screen (display type C).
    const std::string picture = fileText(png);
    EXPECT_EQ(picture.substr(0, 8), "\x89PNG\r\n\x1a\n") << png;
    EXPECT_EQ(picture.substr(16, 8), std::string("\0\0\x02\x80\0\0\0\xc8", 8)) << png << ": width and height";
  }
  auto has = [&](const std::string& text) {
    EXPECT_NE(out.find(text), std::string::npos) << "printed: \"" << text << "\"\n" << out;
  };
  // After each screen copy a form feed; a line printer's CR LF line ends.
  has("printer.out-001.png]\r\n\fPART NO.: BRKT-7             DESCRIPTION: HINGE BRACKET");
  has("\r\n\x12\r\n" + std::string(35, ' ') + "DATA TABLE\r\n");
  has("SAMP.  DATE      SAMPLE      NUMBER      SAMP.  DATE     SAMPLE      NUMBER\r\n");
  has(" NO.              SIZE     DEFECTIVE      NO.             SIZE     DEFECTIVE\r\n");
  // The P-chart's data table, two samples a line, the odd one from column 1
  // and the even one from column 42, each "###  \        \ ######      ######":
  // position, date, size, number.
  auto line = [](int i) {
    const Sample& s = samples[static_cast<std::size_t>(i - 1)];
    return right(std::to_string(i), 3) + "  " + s.date + " " + right(s.size, 6) + "      " + right(s.defective, 6);
  };
  has(padded(line(1), 41) + line(2));
  has(padded(line(11), 41) + line(12));
  // Pareto: the category list in category order, two a line, and the
  // amounts of each sample under its position.
  has("printer.out-002.png]\r\n\f\x12PART NO.: BRKT-7");
  has(std::string(34, ' ') + "DEFECT TYPES\r\n" + std::string(34, ' ') + "------------\r\n");
  has(padded(" 1)  SCRATCH", 39) + " 2)  DENT");
  has(padded("13)  VOID", 39) + "14)  SEAM");
  has("SAMPLE #");
  // SCRATCH in samples 1 to 5 (1, 0, 0, 0, 2), the samples in columns 10, 20, ...
  std::string scratch = padded(" 1", 9);
  for (const char* amount : {"1", "0", "0", "0", "2"}) scratch += padded(right(amount, 6), 10);
  has(scratch.substr(0, scratch.size() - 4));
}

void DefchartFlow::deleteThePart() {
  keys({"F6"});
  ASSERT_NO_FATAL_FAILURE(arrive("DELETE"));
  expectRow(2, {{9, "PART DETAIL"}, {65, "DELETE"}});
  expectRow(5, {{2, " 1"}, {10, "BRKT-7"}, {34, "HINGE BRACKET"}});
  type("1\r");
  ASSERT_NO_FATAL_FAILURE(arrive("Confirm  Y(Yes)/N(No)"));
  expectRow(20, {{2, "Confirm  Y(Yes)/N(No)"}});
  expectRow(21, {{2, " (All Data Associated With Selected Part Will Be Deleted.)"}});
  type("y");
  ASSERT_NO_FATAL_FAILURE(arrive("OPTION MENU"));
  // Memory is cleared with it.
  keys({"F3"});
  ASSERT_NO_FATAL_FAILURE(arrive("Any Key to Continue"));
  expectRow(17, {{10, "No Part in Memory. Any Key to Continue"}});
  keys({"Enter"});
  ASSERT_TRUE(tmux->waitForTextGone("Any Key to Continue")) << tmux->capture();
  expectRow(17, framed({}));
  // The entry stays, empty; the part's files are gone.
  keys({"F4"});
  ASSERT_NO_FATAL_FAILURE(arrive("Empty"));
  expectRow(5, {{2, " 1"}, {10, "Empty"}});
  std::set<std::string> files;
  for (const auto& e : fs::directory_iterator(work.path() / "DATA")) files.insert(e.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"PA-LIB"}));
  keys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(arrive("OPTION MENU"));
}

void DefchartFlow::leaveThePackage() {
  keys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(startAtPackageMenu());
  keys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(arrive("SETTINGS SHOWN"));
  const std::string shown = tmux->capture();
  EXPECT_NE(shown.find("ENDED 0"), std::string::npos) << shown;
  EXPECT_TRUE(cookedMode(shown.substr(shown.find("ENDED")))) << shown;
  EXPECT_EQ(shown.find("MAIN MENU"), std::string::npos) << shown;
  EXPECT_FALSE(tmux->alternateScreenOn());
  EXPECT_EQ(tmux->display("#{cursor_flag}"), "1");
}

TEST_P(DefchartFlow, APartIsKeptChartedPrintedAndDeleted) {
  ASSERT_NO_FATAL_FAILURE(startAtPackageMenu());
  ASSERT_NO_FATAL_FAILURE(openChartProgram());
  ASSERT_NO_FATAL_FAILURE(typePart());
  ASSERT_NO_FATAL_FAILURE(addSamples());
  ASSERT_NO_FATAL_FAILURE(enterCategoryAmounts());
  ASSERT_NO_FATAL_FAILURE(leaveToPackageMenuAndComeBack());
  ASSERT_NO_FATAL_FAILURE(retrieveThePart());
  ASSERT_NO_FATAL_FAILURE(checkTheSamplesAreThere());
  ASSERT_NO_FATAL_FAILURE(openReports());
  ASSERT_NO_FATAL_FAILURE(drawPCharts());
  ASSERT_NO_FATAL_FAILURE(drawParetoAnalyses());
  ASSERT_NO_FATAL_FAILURE(checkPrinted());
  ASSERT_NO_FATAL_FAILURE(deleteThePart());
  ASSERT_NO_FATAL_FAILURE(leaveThePackage());
}

INSTANTIATE_TEST_SUITE_P(EveryTerminal, DefchartFlow, ::testing::ValuesIn(qc::e2e::everyTerminal()),
                         [](const ::testing::TestParamInfo<Terminal>& param) {
                           return qc::e2e::terminalName(param.param);
                         });

}  // namespace
