// The experiment package in a real pseudo-terminal, on a copy of the demo
// directory: PKGMENU, F2 to the experiment program, a demo experiment handed
// to the report program, its reports, pooling and the optimal combination,
// and back through the experiment program to PKGMENU.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using qc::testing::TmuxSession;
using namespace std::chrono_literals;

constexpr auto patience = 30000ms;

class DemoCopy {
 public:
  DemoCopy() {
    dir_ = fs::temp_directory_path() / ("qc-anova-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::copy(fs::path(QC_SOURCE_DIR) / "demo", dir_, fs::copy_options::recursive);
  }
  ~DemoCopy() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

bool showsBraille(const std::string& pane) {
  // Graphics cells come through as braille dots, U+2801 to U+28FF.
  return pane.find("\xe2\xa0") != std::string::npos || pane.find("\xe2\xa1") != std::string::npos ||
         pane.find("\xe2\xa2") != std::string::npos || pane.find("\xe2\xa3") != std::string::npos;
}

TEST(ExperimentPackageInATerminal, FromTheMenuThroughTheReportsAndBack) {
  DemoCopy demo;
  TmuxSession tmux({.argv = {(fs::path(QC_PACKAGE_DIR) / "PKGMENU").string()}, .workdir = demo.dir()});
  ASSERT_TRUE(tmux.waitForText("MAIN MENU", patience)) << tmux.capture();

  // The list of demo experiments, by name: FULL-2X2X2, IDLE-COL, L8-NOISE,
  // L8-SEVEN, L9-FOUR.
  tmux.sendKeys({"F2"});
  ASSERT_TRUE(tmux.waitForText("Select an Experiment File", patience)) << tmux.capture();
  ASSERT_TRUE(tmux.waitForText("L9-FOUR.EXP", patience)) << tmux.capture();
  tmux.sendKeys({"Down", "Down", "Down", "Enter"});
  ASSERT_TRUE(tmux.waitForText("ANOVA - CRITERIA SELECTION", patience)) << tmux.capture();
  EXPECT_NE(tmux.capture().find("ID: WELD-L8"), std::string::npos) << tmux.capture();
  EXPECT_TRUE(fs::exists(demo.dir() / "EXPT.BLK"));

  // Criterion 1, then the table of averages.
  tmux.sendText("1");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("ANOVA - REPORT SELECTION", patience)) << tmux.capture();
  tmux.sendText("1");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("TABLE OF AVERAGES", patience)) << tmux.capture();
  ASSERT_TRUE(tmux.waitForText("WELD CURRENT", patience)) << tmux.capture();
  EXPECT_NE(tmux.capture().find("HOLD TIME"), std::string::npos) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("ANOVA - REPORT SELECTION", patience)) << tmux.capture();

  // The response plots: graphics, then back to text.
  tmux.sendText("2");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(TmuxSession::waitFor([&] { return showsBraille(tmux.capture()); }, patience)) << tmux.capture();
  EXPECT_NE(tmux.capture().find("Experiment ID:"), std::string::npos) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("ANOVA - REPORT SELECTION", patience)) << tmux.capture();
  EXPECT_FALSE(showsBraille(tmux.capture())) << tmux.capture();

  // The ANOVA table: seven factors, the error and the total on one page.
  tmux.sendText("3");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("ANALYSIS OF VARIANCE (ANOVA)", patience)) << tmux.capture();
  ASSERT_TRUE(tmux.waitForText("TOTAL", patience)) << tmux.capture();
  std::string table = tmux.capture();
  EXPECT_NE(table.find(" 1  WELD CURRENT"), std::string::npos) << table;
  EXPECT_NE(table.find(" 7  HOLD TIME"), std::string::npos) << table;
  EXPECT_NE(table.find("ERROR"), std::string::npos) << table;
  EXPECT_NE(table.find("<F9> Pooling"), std::string::npos) << table;

  // Pool item 6 (squeeze time) into the error.
  tmux.sendKeys({"F9"});
  ASSERT_TRUE(tmux.waitForText("ANOVA POOLING Items Selection", patience)) << tmux.capture();
  tmux.sendKeys({"Right", "Right", "Right", "Right", "Right"});
  tmux.sendText("1");
  ASSERT_TRUE(tmux.waitForText("Flag:  0000010", patience)) << tmux.capture();
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("(POOLED)", patience)) << tmux.capture();
  EXPECT_NE(tmux.capture().find("POOLED"), std::string::npos);

  // The optimal combination, and back out to the criteria.
  tmux.sendKeys({"F1"});
  ASSERT_TRUE(tmux.waitForText("OPTIMAL COMBINATION", patience)) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForTextGone("OPTIMAL COMBINATION", patience)) << tmux.capture();
  ASSERT_TRUE(tmux.waitForText("ANALYSIS OF VARIANCE (ANOVA)", patience)) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("ANOVA - REPORT SELECTION", patience)) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("ANOVA - CRITERIA SELECTION", patience)) << tmux.capture();

  // Leaving the report program hands the experiment back.
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("The report program handed the experiment back.", patience)) << tmux.capture();
  std::string back = tmux.capture();
  EXPECT_NE(back.find("Experiment ID: WELD-L8"), std::string::npos) << back;
  EXPECT_NE(back.find("Factors: 7     Trials: 8"), std::string::npos) << back;
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("MAIN MENU", patience)) << tmux.capture();
  EXPECT_FALSE(tmux.ended());
}

}  // namespace
