// Long runs of random keys through the whole experiment report program on
// each demo experiment, handed over by the experiment program: no crash, no
// hang, no end on an error, and the EXPT.BLK handed back the one handed over
// but for the three fields the program writes back. A failing seed is cut
// down to a short key script that fails the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "doeview/block/experiment_block.h"
#include "doeview/shell/startup.h"
#include "standins/anova/anova.h"
#include "support/random_key_runs.h"
#include "tests/doeview/shell/fixture.h"

namespace doeview::testing {
namespace {

namespace fs = std::filesystem;
using qc::testing::KeyChoice;
using qc::testing::keyChoice;
using qc::testing::TrialResult;

const fs::path demo = fs::path(QC_SOURCE_DIR) / "demo";

std::vector<std::string> demoExperiments() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(demo))
    if (e.path().extension() == ".EXP") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Keys of the criteria and report selections, the report screens (paging,
// printing), the ANOVA results (optimum, pooling, printing) and the return,
// and a few whole selections so that the runs get deep enough.
std::vector<KeyChoice> reportKeys() {
  std::vector<KeyChoice> a;
  for (const char* k : {"1", "2", "3"}) a.push_back(keyChoice(8, k));
  a.push_back(keyChoice(4, "0"));
  for (char d = '4'; d <= '9'; ++d) a.push_back(keyChoice(1, std::string(1, d)));
  a.push_back(keyChoice(16, "{ENTER}"));
  a.push_back(keyChoice(5, "{ESC}"));
  for (const char* k : {"{F1}", "{F9}", "{PGDN}"}) a.push_back(keyChoice(5, k));
  for (const char* k : {"{F10}", "{PGUP}", "{LEFT}", "{RIGHT}"}) a.push_back(keyChoice(3, k));
  for (const char* k :
       {"{F2}", "{F3}",  "{F4}",  "{F5}",        "{F6}",         "{F7}", "{F8}", "{UP}", "{DOWN}", "{HOME}", "{END}",
        "{BS}", "{DEL}", "{INS}", "{CTRL+LEFT}", "{CTRL+RIGHT}", " ",    "-",    ".",    "+",      "X",      "P"})
    a.push_back(keyChoice(1, k));
  // A criterion and a report.
  a.push_back({6, [](std::mt19937& g) {
                 return std::to_string(1 + g() % 3) + "{ENTER}" + std::to_string(1 + g() % 3) + "{ENTER}";
               }});
  // Items marked for pooling, then applied or left.
  a.push_back({3, [](std::mt19937& g) {
                 std::string s = "{F9}";
                 for (auto n = g() % 10; n > 0; --n) s += g() % 4 == 0 ? "{RIGHT}" : g() % 2 ? "1" : "0";
                 return s + (g() % 4 ? "{ENTER}" : "{ESC}");
               }});
  // Keys typed ahead together.
  a.push_back({2, [](std::mt19937& g) {
                 const char* keys[] = {"1", "2", "3", "{ENTER}", "{ESC}", "{F1}", "{F9}", "{PGDN}", "{F10}"};
                 std::string s = "[[";
                 for (auto n = 2 + g() % 3; n > 0; --n) s += keys[g() % 9];
                 return s + "]]";
               }});
  return a;
}

// The display types of EXPT.CNF by seed, with the cell size each hands
// back; any other type (width 0 here) keeps the one handed over.
struct Display {
  const char* type;
  int width, height;
};
constexpr Display displays[] = {{"C", 8, 8}, {"H", 9, 14}, {"X", 0, 0}};

// Bytes [from, to) of a file, or "" beyond it.
std::string bytesOf(const std::string& b, std::size_t from, std::size_t to) {
  return from < b.size() ? b.substr(from, to - from) : std::string();
}

class DoeviewRandomKeys : public DoeviewTest, public ::testing::WithParamInterface<std::string> {
 protected:
  Display display{};
  std::string lastRow25;  // row 25 as the last start left it

  void SetUp() override {
    DoeviewTest::SetUp();
    installProgram("anova");
    installProgram("doeview");
    fs::copy_file(fs::path(QC_PACKAGE_DIR) / "F-TABLE", bin / "F-TABLE");
    fs::copy_file(demo / GetParam(), work / GetParam());
  }

  // The experiment program hands the experiment over.
  std::string handOverExperiment() {
    std::error_code ec;
    fs::remove(work / blockFileName, ec);
    rt::Runtime r;
    r.programDirectory = bin.string();
    rt::useHeadlessConsole(r, "");
    rt::RunOutcome out = rt::runHeadless(r, [&] { anova::runAnova(r, {GetParam()}); });
    if (!out.handedOver || out.handedOverTo != "doeview") return "the experiment program did not hand over";
    return {};
  }

  rt::RunOutcome startOnce(const std::shared_ptr<rt::HeadlessState>& keys) {
    rt::Runtime r;
    r.programDirectory = bin.string();
    r.fixedDate = "12-22-2026";
    r.printer.setting = {};
    Doeview s(r);
    rt::useHeadlessConsole(r, keys);
    rt::RunOutcome out = rt::runHeadless(r, [&] { startProgram(s); });
    lastRow25 = rt::utf8FromCp437(r.screen.text(25));
    return out;
  }

  // What the start left in EXPT.BLK against what it was handed.
  std::string checkAfterStart(const std::string& before, const rt::RunOutcome& out) {
    const std::string after = blockFile();
    if (out.ended) return "ended on an error; row 25: " + lastRow25;
    if (!out.handedOver) return after == before ? "" : "EXPT.BLK changed while the program ran";
    if (out.handedOverTo != "anova") return "handed over to " + out.handedOverTo;
    if (after.size() != before.size())
      return "EXPT.BLK handed back with " + std::to_string(after.size()) + " bytes, handed over with " +
             std::to_string(before.size());
    // reportVisited at 3632 (a real), charWidth and charHeight at 3640 and
    // 3642 (16-bit integers); nothing else may change.
    const std::size_t visited = blockOffset::reportVisited, cell = blockOffset::charWidth;
    if (bytesOf(after, 0, visited) != bytesOf(before, 0, visited) ||
        bytesOf(after, visited + 4, cell) != bytesOf(before, visited + 4, cell) ||
        bytesOf(after, cell + 4, after.size()) != bytesOf(before, cell + 4, before.size()))
      return "EXPT.BLK handed back changed outside reportVisited, charWidth and charHeight";
    if (bytesOf(after, visited, visited + 4) != realBytes(-1.0f)) return "reportVisited handed back is not -1";
    const std::string cellSize =
        display.width ? int16Bytes(display.width) + int16Bytes(display.height) : bytesOf(before, cell, cell + 4);
    if (bytesOf(after, cell, cell + 4) != cellSize)
      return std::string("cell size handed back is not the one display type ") + display.type + " keeps";
    std::string problem;
    if (!decodeBlock(after, problem)) return "EXPT.BLK handed back does not decode: " + problem;
    return {};
  }

  // The experiment handed over afresh, then the keys through as many starts
  // as they last, each on the block the one before handed back.
  std::string runKeys(const rt::KeyScript& keys) {
    if (std::string fault = handOverExperiment(); !fault.empty()) return fault;
    std::string before;
    return qc::testing::runProgramStarts(
        keys,
        [&](const auto& k) {
          before = blockFile();
          return startOnce(k);
        },
        [&](const auto& out) { return checkAfterStart(before, out); });
  }
  TrialResult inChild(const rt::KeyScript& keys) {
    return qc::testing::runInChild([&] { return runKeys(keys); }, 60, (work / "child-stderr.txt").string());
  }
};

TEST_P(DoeviewRandomKeys, SeededRunsNeitherCrashNorHangAndHandBackTheBlock) {
  const std::vector<KeyChoice> alphabet = reportKeys();
  bool cutDown = false;
  for (unsigned seed : qc::testing::seedsToRun(8)) {
    display = displays[seed % 3];
    writeText("EXPT.CNF", std::string("RANDOM KEYS\r\n") + display.type + "\r\n");
    const rt::KeyScript keys = qc::testing::randomKeys(alphabet, seed, 2000);
    const TrialResult r = inChild(keys);
    if (r.kind == TrialResult::passed) continue;
    ADD_FAILURE() << "seed " << seed << " (display " << display.type << "): "
                  << qc::testing::failureReport(r, keys, cutDown, [&](const rt::KeyScript& s) { return inChild(s); });
  }
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  std::string n = info.param.substr(0, info.param.find('.'));
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(DemoExperiments, DoeviewRandomKeys, ::testing::ValuesIn(demoExperiments()), testName);

}  // namespace
}  // namespace doeview::testing
