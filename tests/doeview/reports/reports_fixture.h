// The report screens in a temporary working directory: a small experiment
// whose results are filled in by hand, driven by key scripts.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "doeview/shell/f_table_file.h"
#include "doeview/state.h"
#include "runtime/cp437.h"
#include "runtime/headless.h"
#include "runtime/runtime.h"
#include "support/key_script_runner.h"

namespace doeview::testing {

// A printed line: each text starts at its 1-based column, blanks between;
// nothing after the last text.
inline std::string placed(const std::vector<std::pair<int, std::string>>& texts) {
  std::string line;
  for (const auto& [column, text] : texts) {
    if (line.size() < static_cast<std::size_t>(column - 1)) line.resize(static_cast<std::size_t>(column - 1), ' ');
    line += text;
  }
  return line;
}
inline std::string crlf(const std::string& line = {}) { return line + "\r\n"; }

inline const std::array<const char*, 5> factorNames{"TEMPERATURE", "PRESSURE", "TIME", "SPEED", "CATALYST"};

class ReportsTest : public ::testing::Test, public qc::testing::KeyScriptRunner {
 protected:
  std::filesystem::path work;
  rt::Runtime rt;
  Doeview st{rt};

  void SetUp() override {
    char tmpl[] = "/tmp/doeview-reports-XXXXXX";
    work = mkdtemp(tmpl);
    std::filesystem::create_directories(work / "bin");
    std::filesystem::current_path(work);
    rt.programDirectory = (work / "bin").string();
    rt.fixedDate = "12-22-2026";
    rt.printer.setting = {};
    st.config.reportTitle = "ACME PLANT";
    st.criterion = 1;
    ExperimentBlock& b = st.block;
    b.header(headerText::experimentId) = "EXP-7";
    b.header(headerText::department) = "MOLDING";
    b.header(headerText::setUpBy) = "A. SMITH";
    b.header(headerText::recordedBy) = "B. JONES";
    b.header(headerText::response) = "STRENGTH";
    b.header(headerText::units) = "PSI";
    b.header(headerText::samplingMethod) = "RANDOM";
    b.header(headerText::fixedSetup) = "MOLD 3";
    b.header(headerText::specialInstructions) = "NONE";
    b.trialCount = 8;
    b.replicationCount = 2;
    st.results.analysisReplications = 2;
    useFactors(5);
  }
  void TearDown() override {
    std::filesystem::current_path("/");
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
  }

  // n two-level factors: the first five named, the others "FACTOR f";
  // setups "LOW"/"HIGH" (factor 1) or "Lf.l".
  void useFactors(int n) {
    ExperimentBlock& b = st.block;
    b.factorCount = static_cast<float>(n);
    for (int f = 1; f <= n; ++f) {
      b.factorText(1, f) = "2";
      b.factorText(2, f) = f <= 5 ? factorNames[static_cast<std::size_t>(f - 1)] : "FACTOR " + std::to_string(f);
      for (int l = 1; l <= 4; ++l) b.factorText(l + 2, f) = "L" + std::to_string(f) + "." + std::to_string(l);
    }
    b.factorText(3, 1) = "LOW";
    b.factorText(4, 1) = "HIGH";
  }
  void setLevels(int f, int levels) { st.block.factorText(1, f) = std::to_string(levels); }
  void average(int f, int l, float v) {
    st.results.levelAverage[static_cast<std::size_t>(f)][static_cast<std::size_t>(l)] = v;
  }

  // F-TABLE with one critical value per significance level, whatever the
  // degrees of freedom: 25 % 1.5, 10 % 3, 5 % 5, 1 % 10, 0.1 % 20; read as
  // the calculation step reads it.
  void writeFlatFTable() {
    const float levels[5] = {1.5f, 3.0f, 5.0f, 10.0f, 20.0f};
    std::string bytes;
    for (int k = 0; k < 5; ++k)
      for (int d = 0; d < 16; ++d)
        for (int n = 0; n < 16; ++n) {
          const auto v = std::bit_cast<std::uint32_t>(levels[k]);
          for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    std::ofstream(work / "F-TABLE", std::ios::binary) << bytes;
    loadFTable(st);
  }

  rt::RunOutcome run(std::string_view script, const std::function<void()>& body) { return runScript(rt, script, body); }

  // Screen text of row r from column c, `width` cells, as UTF-8.
  std::string text(int r, int c = 1, int width = -1) const { return rt::utf8FromCp437(rt.screen.text(r, c, width)); }
  bool blank(int r, int c, int width) const {
    return text(r, c, width) == std::string(static_cast<std::size_t>(width), ' ');
  }

  // The banner of a printed report.
  std::string banner(const std::string& title, const std::string& reportTitle = "ACME PLANT") const {
    const std::string stars(76, '*');
    const std::string side = crlf(placed({{3, "*"}, {78, "*"}}));
    return crlf("  " + stars) + side + crlf(placed({{3, "*"}, {10, title}, {56, "Date: 12-22-2026"}, {78, "*"}})) +
           crlf(placed({{3, "*      " + reportTitle}, {78, "*"}})) + side + crlf("  " + stars);
  }
  // The experiment header with the given number of samples to test (as the
  // printer writes a number: a leading and a trailing blank).
  std::string header(const std::string& samples = " 2 ") const {
    return crlf(placed({{3, "EXPERIMENT ID:"}, {20, "EXP-7"}, {40, "RESPONSE:"}, {60, "STRENGTH"}})) +
           crlf(placed({{3, "DEPARTMENT:"}, {20, "MOLDING"}, {40, "UNITS OF MEAS.:"}, {60, "PSI"}})) +
           crlf(placed({{3, "SET UP BY:"}, {20, "A. SMITH"}, {40, "SAMPLING METHOD:"}, {60, "RANDOM"}})) +
           crlf(placed({{3, "RECORDED BY:"}, {20, "B. JONES"}, {40, "NO. OF SAMPLES TO TEST: " + samples}})) + crlf() +
           crlf(placed({{3, "FIXED SETUP:"}, {26, "MOLD 3"}})) +
           crlf(placed({{3, "SPECIAL INSTRUCTIONS:"}, {26, "NONE"}}));
  }
  static std::string rule(char c) { return crlf("  " + std::string(76, c)); }
};

}  // namespace doeview::testing
