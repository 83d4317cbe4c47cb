// A quality engineer's session with the experiment programs of the release
// package, typed into tmux on every kind of terminal: PKGMENU, F2 to the
// experiment program `anova`, the demo experiment L8-NOISE handed to the
// report program `doeview`, each of the three criteria, every report (table
// of averages, response plots, ANOVA, pooling, optimal combination), five
// printouts (the first held up by a printer that is not there yet), the
// experiment handed back to `anova`, and out through PKGMENU to the shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qc::e2e;
using qc::testing::cookedMode;
using qc::testing::TmuxSession;

constexpr auto patience = 15000ms;

// ---------------------------------------------------------------------------
// Lines of text, one UTF-8 character per column.

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string withoutTrailingBlanks(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
  return text;
}

// Columns `from` to `to` (1-based, inclusive) of a line, without the blanks
// around them.
std::string columns(const std::string& line, int from, int to) {
  const std::vector<std::string> cells = cellsOf(line);
  std::string text;
  for (int c = from; c <= to && c <= static_cast<int>(cells.size()); ++c) text += cells[c - 1];
  return trimmed(text);
}

const std::string reportBottom = "╚" + repeated("═", 78);  // column 80 of row 24 stays blank

// The whole text as a number; NaN when it is not one.
double number(const std::string& text) {
  const std::string t = trimmed(text);
  if (t.empty()) return std::nan("");
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  return *end == '\0' ? v : std::nan("");
}

// ---------------------------------------------------------------------------
// Screen rows as the terminal shows them (e2e_support.h): which of rows 24
// and 25 a 24-line terminal shows depends on what they hold.

// What a screen holds on its rows 24 and 25.
struct Foot {
  std::string row24;
  std::string row25;
};
const Foot menuFoot{frameBottom, ""};
const Foot reportFoot{reportBottom, ""};
const Foot bareFoot{"", ""};

// The screen row the last line of a 24-line terminal shows under this foot.
int lastLineOf(const Foot& foot) { return qc::e2e::lastLineRow(foot.row24, foot.row25); }

std::vector<std::string> paneLines(const TmuxSession& tmux) {
  std::vector<std::string> lines;
  std::istringstream in(tmux.capture());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The terminal line showing a screen row; nothing when it is not shown.
std::optional<std::string> shownRow(const TmuxSession& tmux, int height, int screenRow, const Foot& foot = reportFoot) {
  return qc::e2e::shownRow(tmux, height, screenRow, lastLineOf(foot));
}

// A screen row and its whole text (trailing blanks do not count).
struct Row {
  int screenRow;
  std::string text;
};

// Waits until the terminal shows every row as expected, rows 24 and 25 of
// the foot as far as the terminal shows them.
::testing::AssertionResult showsRows(const TmuxSession& tmux, const Terminal& t, std::vector<Row> rows,
                                     const Foot& foot = reportFoot) {
  rows.push_back({24, foot.row24});
  rows.push_back({25, foot.row25});
  std::string differences;
  const bool shown = TmuxSession::waitFor(
      [&] {
        const std::vector<std::string> lines = paneLines(tmux);
        differences.clear();
        for (const Row& row : rows) {
          const int line = terminalLineOf(t.height, row.screenRow, lastLineOf(foot));
          if (line < 0) continue;
          const std::string actual = line < static_cast<int>(lines.size()) ? lines[line] : "";
          if (withoutTrailingBlanks(actual) != withoutTrailingBlanks(row.text))
            differences += "screen row " + std::to_string(row.screenRow) + "\n  expected [" +
                           withoutTrailingBlanks(row.text) + "]\n  shown    [" + withoutTrailingBlanks(actual) + "]\n";
        }
        return differences.empty();
      },
      patience);
  if (shown) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differences << "pane:\n" << tmux.capture();
}

// ---------------------------------------------------------------------------
// Colours, read from the pane captured with its escape sequences.

// The rendition of the character at a screen row and column.
std::optional<Rendition> renditionAt(const TmuxSession& tmux, int height, int screenRow, int column,
                                     const Foot& foot = reportFoot) {
  return qc::e2e::renditionAt(tmux, height, screenRow, column, lastLineOf(foot));
}

// The cursor as (column, screen row), 1-based, on rows 1 to 23.
std::pair<int, int> cursorOf(const TmuxSession& tmux, int height) {
  const int top = height >= 25 ? (height - 25) / 2 : 0;
  return {std::atoi(tmux.display("#{cursor_x}").c_str()) + 1, std::atoi(tmux.display("#{cursor_y}").c_str()) + 1 - top};
}

bool showsBraille(const std::string& text) {
  // U+2801 to U+28FF: E2 A0 81 to E2 A3 BF.
  for (const std::string& cell : cellsOf(text))
    if (cell.size() == 3 && cell[0] == '\xe2' && cell[1] >= '\xa0' && cell[1] <= '\xa3' && cell != "\xe2\xa0\x80")
      return true;
  return false;
}

// ---------------------------------------------------------------------------
// The printer: QC_PRINTER=raw:PATH appends each job to PATH, CR LF line
// ends, a form feed at the end of every report.

class Printout {
 public:
  explicit Printout(fs::path path) : path_(std::move(path)) {}
  const fs::path& path() const { return path_; }

  // The finished jobs, each as its lines.
  std::vector<std::vector<std::string>> jobs() const {
    const std::string bytes = fileText(path_);
    std::vector<std::vector<std::string>> jobs;
    std::size_t start = 0;
    for (std::size_t ff; (ff = bytes.find('\f', start)) != std::string::npos; start = ff + 1) {
      std::vector<std::string> lines;
      const std::string job = bytes.substr(start, ff - start);
      for (std::size_t from = 0, end; from < job.size(); from = end + 2) {
        end = job.find("\r\n", from);
        if (end == std::string::npos) end = job.size();
        lines.push_back(job.substr(from, end - from));
      }
      jobs.push_back(lines);
    }
    return jobs;
  }
  bool waitForJobs(std::size_t count) const {
    return TmuxSession::waitFor([&] { return jobs().size() >= count; }, patience);
  }

 private:
  fs::path path_;
};

std::string dateToday() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", std::localtime(&now));
  return text;
}

// The job holds a line equal to `expected` (trailing blanks aside).
::testing::AssertionResult holdsLine(const std::vector<std::string>& job, const std::string& expected) {
  for (const std::string& line : job)
    if (withoutTrailingBlanks(line) == withoutTrailingBlanks(expected)) return ::testing::AssertionSuccess();
  std::string all;
  for (const std::string& line : job) all += line + "\n";
  return ::testing::AssertionFailure() << "no line [" << expected << "] in\n" << all;
}

// The first line of the job that starts with `prefix`.
std::string lineStarting(const std::vector<std::string>& job, const std::string& prefix) {
  for (const std::string& line : job)
    if (line.rfind(prefix, 0) == 0) return line;
  return {};
}

// Banner and experiment header of every printed report: the report title
// from EXPT.CNF, the header texts of L8-NOISE.EXP.
void expectReportHead(const std::vector<std::string>& job, const std::string& title, const std::string& dateBefore,
                      const std::string& replications) {
  ASSERT_GE(job.size(), 16u);
  EXPECT_EQ(job[0], "  " + repeated("*", 76));
  // The date the job was printed on: the day it started or the next.
  const std::string bannerToday = placed({{3, "*"}, {10, title}, {56, "Date: " + dateToday()}, {78, "*"}});
  const std::string bannerBefore = placed({{3, "*"}, {10, title}, {56, "Date: " + dateBefore}, {78, "*"}});
  EXPECT_TRUE(withoutTrailingBlanks(job[2]) == withoutTrailingBlanks(bannerToday) ||
              withoutTrailingBlanks(job[2]) == withoutTrailingBlanks(bannerBefore))
      << job[2];
  EXPECT_EQ(withoutTrailingBlanks(job[3]),
            withoutTrailingBlanks(placed({{3, "*      NORTHWAY FABRICATION - EXPERIMENTS"}, {78, "*"}})));
  EXPECT_TRUE(
      holdsLine(job, placed({{3, "EXPERIMENT ID:"}, {20, "SEAT-RA"}, {40, "RESPONSE:"}, {60, "SURFACE ROUGHNESS"}})));
  EXPECT_TRUE(
      holdsLine(job, placed({{3, "DEPARTMENT:"}, {20, "MACHINING CELL 3"}, {40, "UNITS OF MEAS.:"}, {60, "UM"}})));
  EXPECT_TRUE(holdsLine(job,
                        "  SET UP BY:       P. ANDERSSON        SAMPLING METHOD:    "
                        "4 POSITIONS 90 DEG"));
  EXPECT_TRUE(
      holdsLine(job, placed({{3, "RECORDED BY:"}, {20, "L. CHEN"}, {40, "NO. OF SAMPLES TO TEST: " + replications}})));
  EXPECT_TRUE(holdsLine(job, placed({{3, "FIXED SETUP:"}, {26, "CNMG 120408 INSERT, 42CRMO4 AT 28 HRC"}})));
  EXPECT_TRUE(holdsLine(job, placed({{3, "SPECIAL INSTRUCTIONS:"}, {26, "NEW CUTTING EDGE FOR EVERY TRIAL"}})));
}

// ---------------------------------------------------------------------------
// Worked values for L8-NOISE.EXP: four two-level factors on the eight-trial
// array, four roughness readings a trial (N = 8 trials, R = 4).
//
// Criteria 1 and 2 analyse each trial's sum of its readings:
//   T = 4.96 3.77 6.47 6.52 3.53 3.08 5.45 4.44, G = 38.22,
//   grand mean G / 32 = 1.194375, CF = G² / 32 = 45.649013,
//   sum of the 32 squared readings 48.9788, total SS 3.329788 on 31 d.f.
// Level sums of T (levels 1, 2): speed 21.72 16.50, feed 15.34 22.88, depth
// 20.41 17.81, coolant 20.01 18.21; a level average is its sum / 16 and a
// factor's SS is (S1² + S2²) / 16 - CF:
//   speed 0.851513, feed 1.776613, depth 0.211250, coolant 0.101250.
// Error by difference: SS 3.329788 - 2.940625 = 0.389162 on 31 - 4 = 27 d.f.,
// MS 0.014413. F = SS / 0.014413: 59.078, 123.261, 14.657, 7.025.
// F-TABLE has rows for 20 and 30 error d.f.; 27 lies 0.7 of the way between
// them. Exact F(1, 20) and F(1, 30) upper points:
//   0.1 %: 14.819, 13.293 -> 13.751; 1 %: 8.0960, 7.5625 -> 7.7225;
//   5 %: 4.3512, 4.1709 -> 4.2250.
// So speed, feed and depth are significant at 0.1 %, coolant at 5 %.
// Contribution: (SS - MS_error) * 100 / total SS: 25.140, 52.922, 5.911,
// 2.608; the error gathers its SS and one MS_error for each factor: 13.419.
//
// Optimum, criterion 1 (maximize), all four factors significant at 5 % or
// better, the higher average of each: levels 1 2 1 1, predicted
// 1.3575 + 1.43 + 1.275625 + 1.250625 - 3 * 1.194375 = 1.730625; effective
// replication 32 / (1 + 4) = 6.4; half widths sqrt(F * 0.014413 / 6.4):
// 95 % 0.097545, 99 % 0.131878.
// Criterion 2 (minimize): levels 2 1 2 2, 1.03125 + 0.95875 + 1.113125 +
// 1.138125 - 3 * 1.194375 = 0.658125, the same half widths.
//
// Coolant pooled into the error: SS 0.490412 on 28 d.f., MS 0.017515. F at
// 28 d.f. (0.8 between 20 and 30): 0.1 % 13.598, 1 % 7.6692, 5 % 4.2070.
// F 48.617, 101.435, 12.061 (depth now at 1 %); contributions 25.047,
// 52.829, 5.818 and the error 16.832. Optimum: levels 1 2 1, coolant
// pooled, 1.3575 + 1.43 + 1.275625 - 2 * 1.194375 = 1.674375, effective
// replication 32 / 4 = 8, half widths 0.095971 (95 %), 0.129578 (99 %).
//
// Criterion 3 turns each trial into -10 log10 s² of its four readings:
//   s² = 0.0018 0.010625 0.0039583 0.026 0.0009583 0.0136667 0.0024917
//        0.0543333, dB = 27.4473 19.7367 24.0249 15.8503 30.1848 18.6434
//        26.0351 12.6493; G = 174.5718, mean 21.821472, CF = G² / 8.
// Level sums / 4 give the averages (speed 21.7648 21.8782, feed 24.0030
// 19.6399, depth 26.9230 16.7199, coolant 21.9940 21.6489); SS (S1² + S2²) / 4
// - CF: 0.025710, 38.074215, 208.206482, 0.238139; total 258.435042 on 7 d.f.,
// error 11.890495 on 3 d.f., MS 3.963498. Exact F(1, 3): 25 % 2.0239, 10 %
// 5.5383, 5 % 10.128, 1 % 34.116. F 0.0065, 9.606 (10 %), 52.531 (1 %),
// 0.0601. Only depth is significant at 5 % or better: level 1, predicted
// 26.923021, effective replication 8 / 2 = 4, half widths sqrt(F * 3.963498
// / 4): 95 % 3.167893, 99 % 5.814197.
//
// The program calculates in single precision: a correction factor of 45.65
// (criteria 1, 2) or 3809 (criterion 3) leaves the last shown digits of the
// sums of squares uncertain, and the variances of four close readings
// cancel, so the tolerances below are those of single precision.

const char* const factorNames[] = {"CUTTING SPEED", "FEED PER REV", "DEPTH OF CUT", "COOLANT"};

struct AveragesExpected {
  double level[4][2];
  double tolerance;
};
const AveragesExpected sumAverages{
    {{1.357500, 1.031250}, {0.958750, 1.430000}, {1.275625, 1.113125}, {1.250625, 1.138125}}, 2e-6};
const AveragesExpected decibelAverages{{{21.7648, 21.8782}, {24.0030, 19.6399}, {26.9230, 16.7199}, {21.9940, 21.6489}},
                                       2e-3};

struct ItemExpected {
  double ss;
  int df;
  double f;           // below 0: pooled
  const char* label;  // significance as the screen shows it
  double contribution;
};
struct AnovaExpected {
  ItemExpected items[4];
  bool pooled;
  double errorSS;
  int errorDF;
  double errorMS;
  double errorContribution;
  double totalSS;
  int totalDF;
  double ssTolerance;
};
// F and contributions are shown to two decimals.
constexpr double shownTo2 = 0.006;

const AnovaExpected sumAnova{{{0.851513, 1, 59.078, "0.1", 25.140},
                              {1.776613, 1, 123.261, "0.1", 52.922},
                              {0.211250, 1, 14.657, "0.1", 5.911},
                              {0.101250, 1, 7.025, "5.0", 2.608}},
                             false,
                             0.389162,
                             27,
                             0.014413,
                             13.419,
                             3.329788,
                             31,
                             3e-5};
const AnovaExpected coolantPooledAnova{{{0.851513, 1, 48.617, "0.1", 25.047},
                                        {1.776613, 1, 101.435, "0.1", 52.829},
                                        {0.211250, 1, 12.061, "1.0", 5.818},
                                        {0.101250, 1, -1, "", 0}},
                                       true,
                                       0.490412,
                                       28,
                                       0.017515,
                                       16.832,
                                       3.329788,
                                       31,
                                       3e-5};
const AnovaExpected decibelAnova{{{0.025710, 1, 0.0065, "> 25", 0.0},
                                  {38.074215, 1, 9.606, "10", 13.199},
                                  {208.206482, 1, 52.531, "1.0", 79.031},
                                  {0.238139, 1, 0.0601, "> 25", 0.0}},
                                 false,
                                 11.890495,
                                 3,
                                 3.963498,
                                 7.770,
                                 258.435042,
                                 7,
                                 3e-3};

struct OptimumExpected {
  const char* level[4];
  const char* setup[4];
  double optimal, low95, high95, low99, high99;
  double tolerance;
  const char* criterion;
};
const OptimumExpected maximizeOptimum{{"1", "2", "1", "1"},
                                      {"180 M/MIN", "0.18 MM", "0.3 MM", "FLOOD"},
                                      1.730625,
                                      1.633080,
                                      1.828170,
                                      1.598747,
                                      1.862503,
                                      2e-5,
                                      "MAXIMIZE RESPONSE"};
const OptimumExpected coolantPooledOptimum{{"1", "2", "1", "-"},
                                           {"180 M/MIN", "0.18 MM", "0.3 MM", "POOLED"},
                                           1.674375,
                                           1.578404,
                                           1.770346,
                                           1.544797,
                                           1.803953,
                                           2e-5,
                                           "MAXIMIZE RESPONSE"};
const OptimumExpected minimizeOptimum{{"2", "1", "2", "2"},
                                      {"240 M/MIN", "0.10 MM", "0.6 MM", "MQL"},
                                      0.658125,
                                      0.560580,
                                      0.755670,
                                      0.526247,
                                      0.790003,
                                      2e-5,
                                      "MINIMIZE RESPONSE"};
const OptimumExpected variabilityOptimum{{"-", "-", "1", "-"},
                                         {"NOT CRITICAL", "NOT CRITICAL", "0.3 MM", "NOT CRITICAL"},
                                         26.923021,
                                         23.755129,
                                         30.090914,
                                         21.108824,
                                         32.737219,
                                         2e-3,
                                         "MINIMIZE VARIABILITY"};

// ---------------------------------------------------------------------------
// The screens.

std::string factorLabel(int f) { return " " + std::to_string(f + 1); }

// The frame and title of a report program screen (rows 1 to 3).
std::vector<Row> reportFrame(const std::string& title) {
  return {{1, frameTop}, {2, framed({{15, title}, {55, "ID: SEAT-RA"}})}, {3, frameSplit}, {21, frameSplit}};
}

std::vector<Row> withRows(std::vector<Row> rows, std::initializer_list<Row> more) {
  rows.insert(rows.end(), more);
  return rows;
}

void expectCriteriaScreen(const TmuxSession& tmux, const Terminal& t, const std::string& field) {
  ASSERT_TRUE(showsRows(tmux, t,
                        withRows(reportFrame("ANOVA - CRITERIA SELECTION"),
                                 {{8, framed({{10, "Enter Criteria for analysis (1-3): "}, {46, field}})},
                                  {10, framed({{15, "1) Maximize Response"}})},
                                  {11, framed({{15, "2) Minimize Response"}})},
                                  {12, framed({{15, "3) Minimize Variability  (must have 4 replications)"}})},
                                  {22, framed({{15, "<Esc> Exit"}})},
                                  {23, framed({})}})));
}

void expectReportSelection(const TmuxSession& tmux, const Terminal& t) {
  ASSERT_TRUE(showsRows(
      tmux, t,
      withRows(reportFrame("ANOVA - REPORT SELECTION"), {{8, framed({{10, "Enter Report Type (1-2): "}, {36, "■"}})},
                                                         {10, framed({{15, "1) Table of AVERAGES"}})},
                                                         {11, framed({{15, "2) Response Plots"}})},
                                                         {12, framed({{15, "3) ANOVA Results  (Pooling / Optimum)"}})},
                                                         {22, framed({{15, "<Esc> Exit"}})}})));
}

// Criteria screen, then the report selection for `criterion`.
void chooseCriterion(const TmuxSession& tmux, const Terminal& t, int criterion) {
  ASSERT_NO_FATAL_FAILURE(expectCriteriaScreen(tmux, t, "■"));
  tmux.sendText(std::to_string(criterion));
  tmux.sendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(expectReportSelection(tmux, t));
}

void chooseReport(const TmuxSession& tmux, int report) {
  tmux.sendText(std::to_string(report));
  tmux.sendKeys({"Enter"});
}

const Row pageLegend22{22, framed({{15, "<PgUp> List Prev."}, {50, "<F10> Hardcopy"}})};
const Row pageLegend23{23, framed({{15, "<PgDn> List Next"}, {50, "<Esc> Exit"}})};

std::vector<Row> averagesHead() {
  return withRows(reportFrame("TABLE OF AVERAGES"),
                  {{5, framed({{5, "##   SOURCE                LEVEL 1     LEVEL 2     LEVEL 3     LEVEL 4"}})},
                   {6, framed({{5, "--   --------------------  ----------  ----------  ----------  ----------"}})},
                   {11, framed({})},
                   pageLegend22,
                   pageLegend23});
}

void expectAverages(const TmuxSession& tmux, const Terminal& t, const AveragesExpected& expected,
                    const Foot& foot = reportFoot) {
  ASSERT_TRUE(showsRows(tmux, t, averagesHead(), foot));
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(factorNames[f]);
    const std::string row = shownRow(tmux, t.height, 7 + f).value_or("");
    // Number and name from column 5, the averages at columns 32 and 44; the
    // columns of levels 3 and 4 stay blank for two-level factors.
    EXPECT_EQ(columns(row, 2, 31), factorLabel(f).substr(1) + "   " + factorNames[f]) << row;
    EXPECT_NEAR(number(columns(row, 32, 43)), expected.level[f][0], expected.tolerance) << row;
    EXPECT_NEAR(number(columns(row, 44, 55)), expected.level[f][1], expected.tolerance) << row;
    EXPECT_EQ(columns(row, 56, 79), "") << row;
  }
}

void expectAnovaItem(const std::string& row, int f, const ItemExpected& item, const AnovaExpected& expected,
                     bool printed) {
  SCOPED_TRACE(factorNames[f]);
  // Columns: 3 number and name, 29 SS, 40 d.f., 45 MS, 55 F, 66 level, 72
  // contribution (the same on the screen and on paper).
  EXPECT_EQ(columns(row, 2, 27), factorLabel(f).substr(1) + "  " + factorNames[f]) << row;
  EXPECT_NEAR(number(columns(row, 29, 39)), item.ss, expected.ssTolerance) << row;
  EXPECT_EQ(columns(row, 40, 42), std::to_string(item.df)) << row;
  EXPECT_NEAR(number(columns(row, 45, 54)), item.ss / item.df, expected.ssTolerance) << row;
  if (item.f < 0) {
    EXPECT_EQ(columns(row, 55, 79), "POOLED") << row;
    return;
  }
  EXPECT_NEAR(number(columns(row, 55, 62)), item.f, shownTo2) << row;
  EXPECT_EQ(columns(row, 66, 70), std::string(item.label) + (printed ? "%" : "")) << row;
  EXPECT_NEAR(number(columns(row, 72, 77)), item.contribution, shownTo2) << row;
}

void expectErrorAndTotal(const std::string& error, const std::string& total, const AnovaExpected& expected) {
  EXPECT_EQ(columns(error, 2, 27), expected.pooled ? "ERROR  (POOLED)" : "ERROR") << error;
  EXPECT_NEAR(number(columns(error, 29, 39)), expected.errorSS, expected.ssTolerance) << error;
  EXPECT_EQ(columns(error, 40, 42), std::to_string(expected.errorDF)) << error;
  EXPECT_NEAR(number(columns(error, 45, 54)), expected.errorMS, expected.ssTolerance) << error;
  EXPECT_EQ(columns(error, 55, 71), "") << error;
  EXPECT_NEAR(number(columns(error, 72, 77)), expected.errorContribution, shownTo2) << error;
  EXPECT_EQ(columns(total, 2, 27), "TOTAL") << total;
  EXPECT_NEAR(number(columns(total, 29, 39)), expected.totalSS, expected.ssTolerance) << total;
  EXPECT_EQ(columns(total, 40, 79), std::to_string(expected.totalDF)) << total;
}

void expectAnova(const TmuxSession& tmux, const Terminal& t, const AnovaExpected& expected) {
  ASSERT_TRUE(showsRows(tmux, t,
                        withRows(reportFrame("ANALYSIS OF VARIANCE (ANOVA)"),
                                 {{4, framed({{66, "%      %"}})},
                                  {5, framed({{3,
                                               "##  Source                 SS         d.f     MS         F     "
                                               "alpha  Contrib"}})},
                                  {6, "║" + repeated("-", 78) + "║"},
                                  {13, framed({})},
                                  {22, framed({{5, "<PgDn> Show rest of results"}, {40, "<F1> Optimal"}})},
                                  {23, framed({{5, "<Esc>  Exit"}, {40, "<F9> Pooling"}, {60, "<F10> Hardcopy"}})}})));
  // The error row tells a pooled table from the one before; then the
  // item, error and total rows field by field.
  const std::string errorLabel = expected.pooled ? "ERROR  (POOLED)" : "ERROR";
  EXPECT_TRUE(TmuxSession::waitFor(
      [&] { return columns(shownRow(tmux, t.height, 11).value_or(""), 2, 27) == errorLabel; }, patience))
      << tmux.capture();
  for (int f = 0; f < 4; ++f)
    expectAnovaItem(shownRow(tmux, t.height, 7 + f).value_or(""), f, expected.items[f], expected, false);
  expectErrorAndTotal(shownRow(tmux, t.height, 11).value_or(""), shownRow(tmux, t.height, 12).value_or(""), expected);
}

void expectOptimum(const TmuxSession& tmux, const Terminal& t, const OptimumExpected& expected) {
  const std::string bar = "║";
  ASSERT_TRUE(showsRows(
      tmux, t,
      withRows(
          reportFrame("OPTIMAL COMBINATION"),
          {{4, framed({{52, bar}})},
           {5, framed({{3, "##  FACTOR                 LEVEL   SETUP"}, {52, bar}, {57, "OPTIMAL RESPONSE"}})},
           {6, framed({{3, "--  --------------------   -----   ----------"}, {52, bar}, {57, "----------------"}})},
           {10, framed({{3, std::string(" 4  ") + factorNames[3]},
                        {32, expected.level[3]},
                        {38, expected.setup[3]},
                        {52, bar},
                        {55, "USING 95% CONFIDENCE"}})},
           {13, framed({{52, bar}, {55, "USING 99% CONFIDENCE"}})},
           {17, framed({{52, bar}, {55, "CRITERIA:"}})},
           {18, framed({{52, bar}, {57, expected.criterion}})},
           {20, framed({{52, bar}})},
           pageLegend22,
           pageLegend23})));
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(factorNames[f]);
    const std::string row = shownRow(tmux, t.height, 7 + f).value_or("");
    EXPECT_EQ(columns(row, 2, 31), factorLabel(f).substr(1) + "  " + factorNames[f]) << row;
    EXPECT_EQ(columns(row, 32, 37), expected.level[f]) << row;
    EXPECT_EQ(columns(row, 38, 51), expected.setup[f]) << row;
  }
  const std::string optimal = shownRow(tmux, t.height, 8).value_or("");
  EXPECT_EQ(columns(optimal, 53, 63), "OPTIMAL:") << optimal;
  EXPECT_NEAR(number(columns(optimal, 64, 79)), expected.optimal, expected.tolerance) << optimal;
  for (auto [screenRow, low, high] :
       {std::tuple{11, expected.low95, expected.high95}, std::tuple{14, expected.low99, expected.high99}}) {
    const std::string bounds = columns(shownRow(tmux, t.height, screenRow).value_or(""), 53, 79);
    const std::size_t to = bounds.find(" TO ");
    ASSERT_NE(to, std::string::npos) << bounds;
    EXPECT_NEAR(number(bounds.substr(0, to)), low, expected.tolerance) << bounds;
    EXPECT_NEAR(number(bounds.substr(to + 4)), high, expected.tolerance) << bounds;
  }
}

// Tick values of the plots' scale, top to bottom, and its units.
struct PlotScale {
  const char* ticks[6];
  const char* units;
};
// Averages from 0.95875 to 1.43 (criterion 1): r = 0.09425, q = 9.425,
// candidate 10, step 0.1, bottom 0.9 shifted by half a step to 0.95 (not
// above the smallest average), top 1.45; labels "##.##".
const PlotScale sumScale{{"1.45", "1.35", "1.25", "1.15", "1.05", "0.95"}, "UM"};
// Decibel averages from 16.7199 to 26.9230 (criterion 3): r = 2.0406,
// q = 2.0406, candidate 2.5, step 2.5, bottom 15, top 27.5; labels "###.#".
const PlotScale decibelScale{{"27.5", "25.0", "22.5", "20.0", "17.5", "15.0"}, "DECIBEL"};

// The response plots: the graphics (tick values as text, lines and markers
// as braille) left of column 61 on rows 1 to 12, the panel right of it, the
// setups of the levels below.
void expectResponsePlots(const TmuxSession& tmux, const Terminal& t, const PlotScale& scale) {
  const char* const* ticks = scale.ticks;
  const std::string units = std::string(" ") + scale.units;
  const char* panel[] = {
      "Experiment ID:",    " SEAT-RA",         "Response:", " SURFACE ROUGHNESS", "Units:",    units.c_str(), "",
      "<PgUp> List Prev.", "<PgDn> List Next", "",          "<F10> Hardcopy",     "<ESC> Exit"};
  const std::string lowerTable[] = {
      placed({{5, "##   SOURCE                LEVEL 1     LEVEL 2     LEVEL 3     LEVEL 4"}}),
      placed({{5, "--   --------------------  ----------  ----------  ----------  ----------"}}),
      placed({{5, " 1   CUTTING SPEED"}, {32, "180 M/MIN"}, {44, "240 M/MIN"}}),
      placed({{5, " 2   FEED PER REV"}, {32, "0.10 MM"}, {44, "0.18 MM"}}),
      placed({{5, " 3   DEPTH OF CUT"}, {32, "0.3 MM"}, {44, "0.6 MM"}}),
      placed({{5, " 4   COOLANT"}, {32, "FLOOD"}, {44, "MQL"}}),
  };
  std::vector<Row> rows = {
      {12, placed({{2, "Source → 1    2    3    4"}, {61, "║"}, {63, "<ESC> Exit"}})},
      {13, repeated("═", 60) + "╩" + repeated("═", 19)},
  };
  for (int i = 0; i < 6; ++i) rows.push_back({14 + i, lowerTable[i]});
  for (int r = 20; r <= 23; ++r) rows.push_back({r, ""});
  ASSERT_TRUE(showsRows(tmux, t, rows, bareFoot));
  EXPECT_TRUE(TmuxSession::waitFor(
      [&] { return columns(shownRow(tmux, t.height, 1, bareFoot).value_or(""), 1, 9) == ticks[0]; }, patience))
      << tmux.capture();
  std::string graphics;
  for (int r = 1; r <= 11; ++r) {
    SCOPED_TRACE("screen row " + std::to_string(r));
    const std::string row = shownRow(tmux, t.height, r, bareFoot).value_or("");
    EXPECT_EQ(columns(row, 61, 61), "║") << row;
    EXPECT_EQ(columns(row, 62, 80), trimmed(panel[r - 1])) << row;
    EXPECT_EQ(columns(row, 1, 9), r % 2 == 1 ? ticks[(r - 1) / 2] : "") << row;
    graphics += columns(row, 10, 60);
  }
  EXPECT_TRUE(showsBraille(graphics)) << tmux.capture();
}

void expectPoolingScreen(const TmuxSession& tmux, const Terminal& t, const std::string& flags, int item,
                         const std::string& itemLine) {
  ASSERT_TRUE(showsRows(tmux, t,
                        {{1, placed({{30, "ANOVA POOLING Items Selection"}})},
                         {2, placed({{30, "-----------------------------"}})},
                         {6, placed({{12, "0000"}})},
                         {7, placed({{5, "Item:  1234"}})},
                         {8, placed({{12, "----"}})},
                         {9, placed({{5, "Flag:  " + flags}})},
                         {13, placed({{5, "To include item in pooled error"}})},
                         {14, placed({{5, "Change corresponding flag to 1"}})},
                         {16, repeated("-", 80)},
                         {17, itemLine},
                         {18, repeated("-", 80)},
                         {21, placed({{45, "<Esc>    Exit without pooling"}})},
                         {22, placed({{45, "<Return> Continue"}})},
                         {23, ""}},
                        bareFoot));
  // The block cursor under the item's flag, column item + 11 of row 9.
  EXPECT_TRUE(TmuxSession::waitFor(
      [&] {
        return cursorOf(tmux, t.height) == (std::pair{item + 11, 9});
      },
      patience))
      << cursorOf(tmux, t.height).first << "," << cursorOf(tmux, t.height).second;
  EXPECT_EQ(tmux.display("#{cursor_flag}"), "1");
}

// ---------------------------------------------------------------------------

// The terminal of a run, named in the test list by its kind and height.
struct OnTerminal {
  Terminal terminal;
};
void PrintTo(const OnTerminal& on, std::ostream* out) {
  *out << on.terminal.term << ", " << on.terminal.height << " lines";
}

std::vector<OnTerminal> everyTerminal() {
  std::vector<OnTerminal> all;
  for (const Terminal& t : qc::e2e::everyTerminal()) all.push_back({t});
  return all;
}

class DoeviewFlow : public ::testing::TestWithParam<OnTerminal> {};

TEST_P(DoeviewFlow, EveryCriterionAndReportFromTheMenuAndBack) {
  const Terminal t = GetParam().terminal;
  const Palette colours = paletteOf(t.term);
  WorkDir work;
  const fs::path demo = fs::path(QC_SOURCE_DIR) / "demo";
  for (const char* name : {"FULL-2X2X2.EXP", "IDLE-COL.EXP", "L8-NOISE.EXP", "L8-SEVEN.EXP", "L9-FOUR.EXP", "EXPT.CNF"})
    fs::copy_file(demo / name, work.path() / name);
  // The printer is a file in a spool directory made only once the first
  // print has failed.
  const Printout printer(work.path() / "spool" / "lpt");

  // The menu run by a shell that says how it ended and how it left the
  // terminal.
  const std::string script = "\"$0\"; echo \"ENDED $?.\"; stty -a; echo SETTINGS SHOWN; exec sleep 60";
  TmuxSession tmux({.argv = {"sh", "-c", script, (qc::e2e::packageDir() / "PKGMENU").string()},
                    .term = t.term,
                    .workdir = work.path(),
                    .width = 80,
                    .height = t.height,
                    .env = {{"QC_PRINTER", "raw:" + printer.path().string()}}});

  // --- PKGMENU.
  ASSERT_TRUE(TmuxSession::waitFor(
      [&] {
        const std::string pane = tmux.capture();
        return pane.find("MAIN MENU") != std::string::npos || pane.find("The window is too small") != std::string::npos;
      },
      patience))
      << tmux.capture();
  ASSERT_EQ(tmux.capture().find("The window is too small"), std::string::npos)
      << "the terminal shows the too-small notice instead of the screen:\n"
      << tmux.capture();
  ASSERT_TRUE(showsRows(tmux, t,
                        {{1, frameTop},
                         {2, framed({{9, "QUALITY CONTROL PACKAGE"}, {62, "MAIN MENU"}})},
                         {3, frameSplit},
                         {6, framed({{9, "Select a Program"}})},
                         {9, framed({{9, "<F1> Attribute Charts/Pareto Analysis  (defchart)"}})},
                         {11, framed({{9, "<F2> Design of Experiments  (anova)"}})},
                         {23, framed({{2, "<Esc>  Exit"}})}},
                        menuFoot));
  EXPECT_EQ(renditionAt(tmux, t.height, 2, 62), colours.title);
  EXPECT_EQ(renditionAt(tmux, t.height, 1, 1), colours.frame);
  EXPECT_EQ(renditionAt(tmux, t.height, 11, 9), colours.text);

  // --- anova: the list of experiment files, the first one chosen.
  tmux.sendKeys({"F2"});
  const char* files[] = {"FULL-2X2X2.EXP", "IDLE-COL.EXP", "L8-NOISE.EXP", "L8-SEVEN.EXP", "L9-FOUR.EXP"};
  std::vector<Row> list = {
      {2, framed({{9, "QUALITY CONTROL PACKAGE"}, {50, "DESIGN OF EXPERIMENTS"}})},
      {6, framed({{9, "Select an Experiment File"}})},
      {7, framed({{9, "-------------------------"}})},
      {14, framed({})},
      {23, framed({{2, "<Up>/<Down> Select     <Enter> Start the Report Program     <Esc>  Exit"}})}};
  for (int i = 0; i < 5; ++i) list.push_back({9 + i, framed({{11, files[i]}})});
  ASSERT_TRUE(showsRows(tmux, t, list, menuFoot));
  EXPECT_EQ(renditionAt(tmux, t.height, 9, 11), colours.title);
  EXPECT_EQ(renditionAt(tmux, t.height, 11, 11), colours.text);
  tmux.sendKeys({"Down", "Down"});
  EXPECT_TRUE(TmuxSession::waitFor([&] { return renditionAt(tmux, t.height, 11, 11) == colours.title; }, patience))
      << tmux.capture(true);
  EXPECT_EQ(renditionAt(tmux, t.height, 9, 11), colours.text);
  tmux.sendKeys({"Enter"});

  // --- doeview: the criteria screen. A criterion that does not exist is
  // refused with a fresh field.
  ASSERT_NO_FATAL_FAILURE(expectCriteriaScreen(tmux, t, "■"));
  EXPECT_TRUE(fs::exists(work.path() / "EXPT.BLK"));
  EXPECT_EQ(cursorOf(tmux, t.height), (std::pair{46, 8}));
  EXPECT_EQ(renditionAt(tmux, t.height, 2, 15), colours.title);
  EXPECT_EQ(renditionAt(tmux, t.height, 8, 10), colours.text);
  EXPECT_EQ(renditionAt(tmux, t.height, 21, 1), colours.frame);
  tmux.sendText("4");
  ASSERT_NO_FATAL_FAILURE(expectCriteriaScreen(tmux, t, "4"));
  tmux.sendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(chooseCriterion(tmux, t, 1));

  // --- Criterion 1: the table of averages, printed on a printer that is
  // not there yet: row 25 says so, and after a key the job goes out whole.
  chooseReport(tmux, 1);
  ASSERT_NO_FATAL_FAILURE(expectAverages(tmux, t, sumAverages));
  const std::string dateBefore = dateToday();
  tmux.sendKeys({"F10"});
  const Foot deviceError{reportBottom, "DEVICE ERROR, CORRECT AND PRESS ANY KEY"};
  ASSERT_NO_FATAL_FAILURE(expectAverages(tmux, t, sumAverages, deviceError));
  EXPECT_EQ(renditionAt(tmux, t.height, 25, 1, deviceError), colours.frame);
  EXPECT_FALSE(fs::exists(printer.path()));
  fs::create_directory(printer.path().parent_path());
  tmux.sendKeys({"Space"});
  ASSERT_TRUE(printer.waitForJobs(1)) << tmux.capture();
  ASSERT_NO_FATAL_FAILURE(expectAverages(tmux, t, sumAverages));
  {
    SCOPED_TRACE("printed table of averages");
    const std::vector<std::string> job = printer.jobs()[0];
    ASSERT_NO_FATAL_FAILURE(expectReportHead(job, "TABLE OF AVERAGES", dateBefore, " 4"));
    EXPECT_TRUE(holdsLine(job, "  UNITS OF AVERAGES: UM"));
    EXPECT_TRUE(holdsLine(job, "  ##   SOURCE                LEVEL 1     LEVEL 2     LEVEL 3     LEVEL 4"));
    for (int f = 0; f < 4; ++f) {
      const std::string line = lineStarting(job, "   " + std::to_string(f + 1) + "   ");
      EXPECT_EQ(columns(line, 1, 28), std::to_string(f + 1) + "   " + factorNames[f]) << line;
      EXPECT_NEAR(number(columns(line, 29, 40)), sumAverages.level[f][0], sumAverages.tolerance) << line;
      EXPECT_NEAR(number(columns(line, 41, 80)), sumAverages.level[f][1], sumAverages.tolerance) << line;
    }
  }
  tmux.sendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(expectReportSelection(tmux, t));

  // --- The response plots, printed as a copy of the screen.
  chooseReport(tmux, 2);
  ASSERT_NO_FATAL_FAILURE(expectResponsePlots(tmux, t, sumScale));
  EXPECT_EQ(renditionAt(tmux, t.height, 1, 3, bareFoot), colours.title);
  EXPECT_EQ(renditionAt(tmux, t.height, 16, 10, bareFoot), colours.title);
  tmux.sendKeys({"F10"});
  ASSERT_TRUE(printer.waitForJobs(2)) << tmux.capture();
  {
    SCOPED_TRACE("printed response plots");
    const std::vector<std::string> job = printer.jobs()[1];
    ASSERT_NO_FATAL_FAILURE(expectReportHead(job, "RESPONSE PLOTS", dateBefore, " 4"));
    const fs::path copy = printer.path().string() + "-001.png";
    EXPECT_TRUE(holdsLine(job, "[screen copy " + copy.string() + "]"));
    std::ifstream png(copy, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic, 8), "\x89PNG\r\n\x1a\n");
  }
  ASSERT_NO_FATAL_FAILURE(expectResponsePlots(tmux, t, sumScale));  // the right panel drawn again
  tmux.sendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(expectReportSelection(tmux, t));
  EXPECT_FALSE(showsBraille(tmux.capture()));

  // --- The ANOVA and the optimal combination.
  chooseReport(tmux, 3);
  ASSERT_NO_FATAL_FAILURE(expectAnova(tmux, t, sumAnova));
  EXPECT_EQ(renditionAt(tmux, t.height, 7, 7), colours.text);
  EXPECT_EQ(renditionAt(tmux, t.height, 2, 15), colours.title);
  tmux.sendKeys({"F1"});
  ASSERT_NO_FATAL_FAILURE(expectOptimum(tmux, t, maximizeOptimum));
  EXPECT_EQ(renditionAt(tmux, t.height, 4, 52), colours.frame);
  tmux.sendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(expectAnova(tmux, t, sumAnova));

  // --- Pooling: the coolant (item 4) into the error.
  tmux.sendKeys({"F9"});
  ASSERT_NO_FATAL_FAILURE(expectPoolingScreen(
      tmux, t, "0000", 1, placed({{5, "Item  1: CUTTING SPEED"}, {45, "df:  1"}, {55, "MS:     0.852"}})));
  tmux.sendKeys({"Right", "Right", "Right"});
  const std::string coolantLine = placed({{5, "Item  4: COOLANT"}, {45, "df:  1"}, {55, "MS:     0.101"}});
  ASSERT_NO_FATAL_FAILURE(expectPoolingScreen(tmux, t, "0000", 4, coolantLine));
  tmux.sendText("1");
  ASSERT_NO_FATAL_FAILURE(expectPoolingScreen(tmux, t, "0001", 4, coolantLine));  // the last item: it stays
  tmux.sendKeys({"Enter"});
  ASSERT_NO_FATAL_FAILURE(expectAnova(tmux, t, coolantPooledAnova));

  // --- The pooled ANOVA printed; the screen's levels come back without "%".
  tmux.sendKeys({"F10"});
  ASSERT_TRUE(printer.waitForJobs(3)) << tmux.capture();
  {
    SCOPED_TRACE("printed ANOVA");
    const std::vector<std::string> job = printer.jobs()[2];
    ASSERT_NO_FATAL_FAILURE(expectReportHead(job, "ANALYSIS OF VARIANCE (ANOVA)", dateBefore, " 4"));
    EXPECT_TRUE(holdsLine(job, placed({{65, "%      %"}})));
    EXPECT_TRUE(holdsLine(job, "  ##   Source                SS         d.f     MS         F    Alpha  Contrib"));
    EXPECT_TRUE(holdsLine(job, "  " + repeated("-", 76)));
    for (int f = 0; f < 4; ++f)
      expectAnovaItem(lineStarting(job, "   " + std::to_string(f + 1) + "  "), f, coolantPooledAnova.items[f],
                      coolantPooledAnova, true);
    expectErrorAndTotal(lineStarting(job, "      ERROR"), lineStarting(job, "      TOTAL"), coolantPooledAnova);
  }
  ASSERT_NO_FATAL_FAILURE(expectAnova(tmux, t, coolantPooledAnova));

  // --- The optimal combination with the coolant pooled, printed.
  tmux.sendKeys({"F1"});
  ASSERT_NO_FATAL_FAILURE(expectOptimum(tmux, t, coolantPooledOptimum));
  tmux.sendKeys({"F10"});
  ASSERT_TRUE(printer.waitForJobs(4)) << tmux.capture();
  {
    SCOPED_TRACE("printed optimal combination");
    const std::vector<std::string> job = printer.jobs()[3];
    ASSERT_NO_FATAL_FAILURE(expectReportHead(job, "OPTIMAL COMBINATION", dateBefore, " 4"));
    EXPECT_TRUE(holdsLine(job, "  CRITERIA:          MAXIMIZE RESPONSE"));
    EXPECT_TRUE(holdsLine(job, "  ##   FACTOR                LEVEL  SETUP          COMMENT"));
    for (int f = 0; f < 4; ++f)
      EXPECT_TRUE(holdsLine(job, placed({{3, factorLabel(f) + "   " + factorNames[f]},
                                         {32, coolantPooledOptimum.level[f]},
                                         {37, coolantPooledOptimum.setup[f]},
                                         {52, repeated("_", 22)}})));
    const std::string optimal = lineStarting(job, "  OPTIMAL:  ");
    EXPECT_NEAR(number(optimal.substr(std::min<std::size_t>(optimal.size(), 26))), coolantPooledOptimum.optimal, 2e-5)
        << optimal;
    for (auto [prefix, low, high] :
         {std::tuple{"  USING 95% CONFIDENCE:   ", coolantPooledOptimum.low95, coolantPooledOptimum.high95},
          std::tuple{"  USING 99% CONFIDENCE:   ", coolantPooledOptimum.low99, coolantPooledOptimum.high99}}) {
      const std::string line = lineStarting(job, prefix);
      const std::size_t to = line.find(" TO ");
      ASSERT_NE(to, std::string::npos) << prefix;
      EXPECT_NEAR(number(line.substr(26, to - 26)), low, 2e-5) << line;
      EXPECT_NEAR(number(line.substr(to + 4)), high, 2e-5) << line;
    }
  }
  ASSERT_NO_FATAL_FAILURE(expectOptimum(tmux, t, coolantPooledOptimum));
  tmux.sendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(expectAnova(tmux, t, coolantPooledAnova));
  tmux.sendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(expectReportSelection(tmux, t));
  tmux.sendKeys({"Escape"});

  // --- Criterion 2: calculated afresh (the pooling gone), the lower average
  // of each factor chosen.
  ASSERT_NO_FATAL_FAILURE(chooseCriterion(tmux, t, 2));
  chooseReport(tmux, 3);
  ASSERT_NO_FATAL_FAILURE(expectAnova(tmux, t, sumAnova));
  tmux.sendKeys({"F1"});
  ASSERT_NO_FATAL_FAILURE(expectOptimum(tmux, t, minimizeOptimum));
  tmux.sendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(expectAnova(tmux, t, sumAnova));
  tmux.sendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(expectReportSelection(tmux, t));
  tmux.sendKeys({"Escape"});

  // --- Criterion 3: each trial's four readings as one decibel value.
  ASSERT_NO_FATAL_FAILURE(chooseCriterion(tmux, t, 3));
  chooseReport(tmux, 1);
  ASSERT_NO_FATAL_FAILURE(expectAverages(tmux, t, decibelAverages));
  tmux.sendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(expectReportSelection(tmux, t));
  chooseReport(tmux, 2);
  ASSERT_NO_FATAL_FAILURE(expectResponsePlots(tmux, t, decibelScale));
  tmux.sendKeys({"F10"});
  ASSERT_TRUE(printer.waitForJobs(5)) << tmux.capture();
  {
    SCOPED_TRACE("printed response plots in decibels");
    const std::vector<std::string> job = printer.jobs()[4];
    // Each trial is one observation now.
    ASSERT_NO_FATAL_FAILURE(expectReportHead(job, "RESPONSE PLOTS", dateBefore, " 1"));
    EXPECT_TRUE(holdsLine(job, "  UNITS OF AVERAGES: DECIBEL"));
    EXPECT_TRUE(holdsLine(job, "[screen copy " + printer.path().string() + "-002.png]"));
  }
  ASSERT_NO_FATAL_FAILURE(expectResponsePlots(tmux, t, decibelScale));
  tmux.sendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(expectReportSelection(tmux, t));
  chooseReport(tmux, 3);
  ASSERT_NO_FATAL_FAILURE(expectAnova(tmux, t, decibelAnova));
  tmux.sendKeys({"F1"});
  ASSERT_NO_FATAL_FAILURE(expectOptimum(tmux, t, variabilityOptimum));
  tmux.sendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(expectAnova(tmux, t, decibelAnova));
  tmux.sendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(expectReportSelection(tmux, t));
  tmux.sendKeys({"Escape"});
  ASSERT_NO_FATAL_FAILURE(expectCriteriaScreen(tmux, t, "■"));

  // Five print jobs in all, each once.
  const auto jobs = printer.jobs();
  ASSERT_EQ(jobs.size(), 5u);
  const char* titles[] = {"TABLE OF AVERAGES", "RESPONSE PLOTS", "ANALYSIS OF VARIANCE (ANOVA)", "OPTIMAL COMBINATION",
                          "RESPONSE PLOTS"};
  for (int i = 0; i < 5; ++i) EXPECT_NE(jobs[i][2].find(titles[i]), std::string::npos) << jobs[i][2];

  // --- Back to anova, which says the experiment was handed back.
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(showsRows(tmux, t,
                        {{2, framed({{9, "QUALITY CONTROL PACKAGE"}, {50, "DESIGN OF EXPERIMENTS"}})},
                         {5, framed({{9, "The report program handed the experiment back."}})},
                         {7, framed({{9, "Experiment ID: SEAT-RA"}})},
                         {8, framed({{9, "Factors: 4     Trials: 8"}})},
                         {13, framed({{9, "<F1> Start the Report Program Again  (doeview)"}})},
                         {15, framed({{9, "<F2> Choose Another Experiment"}})},
                         {23, framed({{2, "<Esc>  Exit"}})}},
                        menuFoot));

  // --- Out to PKGMENU, and out of it to the shell.
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(showsRows(tmux, t, {{2, framed({{9, "QUALITY CONTROL PACKAGE"}, {62, "MAIN MENU"}})}}, menuFoot));
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("ENDED 0.", patience)) << tmux.capture();
  ASSERT_TRUE(tmux.waitForText("SETTINGS SHOWN", patience)) << tmux.capture();
  const std::string shell = tmux.capture();
  EXPECT_TRUE(cookedMode(shell.substr(shell.find("ENDED")))) << shell;
  EXPECT_EQ(shell.find("MAIN MENU"), std::string::npos) << shell;
  EXPECT_FALSE(tmux.alternateScreenOn());
  EXPECT_EQ(tmux.display("#{cursor_flag}"), "1");
}

INSTANTIATE_TEST_SUITE_P(EveryTerminal, DoeviewFlow, ::testing::ValuesIn(everyTerminal()),
                         [](const ::testing::TestParamInfo<OnTerminal>& param) {
                           return qc::e2e::terminalName(param.param.terminal);
                         });

}  // namespace
