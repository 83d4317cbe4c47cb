// The charts in a real pseudo-terminal, on a copy of the demo data: F8, a
// P-chart and a Pareto analysis read from the screen, printing to a raw
// file, and leaving with Esc and Y typed at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using qc::testing::TmuxSession;

// A working directory holding the demo data, and a program directory with
// a copy of the chart program and a PKGMENU stand-in that says it runs.
class DemoInstallation {
 public:
  DemoInstallation() {
    root_ = fs::temp_directory_path() / ("qc-charts-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
    fs::copy(fs::path(QC_SOURCE_DIR) / "demo", workdir(), fs::copy_options::recursive);
    fs::copy_file(fs::path(QC_PACKAGE_DIR) / "defchart", root_ / "bin" / "defchart");
    std::ofstream(root_ / "bin" / "PKGMENU") << "#!/bin/sh\necho PKGMENU STAND-IN RUNNING\nexec sleep 30\n";
    fs::permissions(root_ / "bin" / "PKGMENU", fs::perms::owner_all);
  }
  ~DemoInstallation() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string program() const { return (root_ / "bin" / "defchart").string(); }
  fs::path workdir() const { return root_ / "work"; }
  fs::path printout() const { return root_ / "printout"; }
  std::string printed() const {
    std::ifstream in(printout(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  fs::path root_;
};

TEST(ChartsInATerminal, PChartAndParetoOfTheDemoPartThenLeaving) {
  DemoInstallation inst;
  TmuxSession tmux({.argv = {inst.program()},
                    .workdir = inst.workdir(),
                    .env = {{"QC_PRINTER", "raw:" + inst.printout().string()}}});
  ASSERT_TRUE(tmux.waitForText("OPTION MENU")) << tmux.capture();

  // Retrieve part 1: its latest study (2, 25 samples) becomes current.
  tmux.sendKeys({"F4"});
  ASSERT_TRUE(tmux.waitForText("BRACKET-100")) << tmux.capture();
  tmux.sendText("1");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("OPTION MENU")) << tmux.capture();

  tmux.sendKeys({"F8"});
  ASSERT_TRUE(tmux.waitForText("<F2> Pareto Analysis")) << tmux.capture();
  EXPECT_NE(tmux.capture().find("<F4> Charts WITH/WITHOUT Data Table: WITHOUT"), std::string::npos);
  tmux.sendKeys({"F4"});
  ASSERT_TRUE(tmux.waitForText("Data Table: WITH ")) << tmux.capture();

  // P-chart, all defectives, limits calculated on the average sample size.
  tmux.sendKeys({"F1"});
  ASSERT_TRUE(tmux.waitForText("P-Chart         - Samples  1 to  25")) << tmux.capture();
  tmux.sendKeys({"F5"});
  ASSERT_TRUE(tmux.waitForText("AVERAGE SAMPLE SIZE=   200")) << tmux.capture();
  const std::string chart = tmux.capture();
  EXPECT_NE(chart.find("P-CHART"), std::string::npos) << chart;
  EXPECT_NE(chart.find("SAMPLES 1 - 25"), std::string::npos) << chart;
  EXPECT_NE(chart.find("UCL="), std::string::npos) << chart;
  EXPECT_NE(chart.find("SIGMA="), std::string::npos) << chart;
  EXPECT_NE(chart.find("* CONTROL LIMITS CALCULATED"), std::string::npos) << chart;
  EXPECT_NE(chart.find("NUMBER DEFECTIVE"), std::string::npos) << chart;
  // The plot's lines and points come through as braille dots (U+2801 to U+28FF).
  EXPECT_TRUE(chart.find("\xe2\xa1") != std::string::npos || chart.find("\xe2\xa2") != std::string::npos ||
              chart.find("\xe2\xa3") != std::string::npos)
      << chart;

  tmux.sendText("p");
  ASSERT_TRUE(tmux.waitForText("<F5> Display Chart")) << tmux.capture();
  const std::string printed = inst.printed();
  EXPECT_NE(printed.find("[screen copy " + inst.printout().string() + "-001.png]"), std::string::npos);
  EXPECT_NE(printed.find("DATA TABLE"), std::string::npos);
  EXPECT_TRUE(fs::exists(inst.printout().string() + "-001.png"));

  // Pareto analysis of the same range, percent of all defects.
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("<F3> Sample Range")) << tmux.capture();
  tmux.sendKeys({"F2"});
  ASSERT_TRUE(tmux.waitForText("Category Title:")) << tmux.capture();
  tmux.sendKeys({"F5"});
  ASSERT_TRUE(tmux.waitForText("PARETO ANALYSIS")) << tmux.capture();
  const std::string pareto = tmux.capture();
  EXPECT_NE(pareto.find("DEFECT TYPE"), std::string::npos) << pareto;
  EXPECT_NE(pareto.find("SCRATCH"), std::string::npos) << pareto;
  EXPECT_NE(pareto.find("% OF TOTAL DEFECTS"), std::string::npos) << pareto;
  EXPECT_NE(pareto.find("TOTAL SAMPLED:      5,000"), std::string::npos) << pareto;
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("Report Type:")) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("<F3> Sample Range")) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("OPTION MENU")) << tmux.capture();

  // After a part screen, leaving asks; Esc and Y arrive in one read.
  tmux.sendKeys({"F1"});
  ASSERT_TRUE(tmux.waitForText("PART DETAIL")) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("OPTION MENU")) << tmux.capture();
  tmux.sendHex("1b59");  // Esc, and Y at the question, in one read
  ASSERT_TRUE(tmux.waitForText("PKGMENU STAND-IN RUNNING")) << tmux.capture();
}

}  // namespace
