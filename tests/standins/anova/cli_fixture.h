// The experiment program's command line run in the test's own process, in
// the temporary working directory of AnovaTest: what it writes to standard
// output and standard error, and its exit status. Each run has a runtime of
// its own with a fixed date and the test's program directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "standins/anova/cli/command_line.h"

namespace anova::testing {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline const std::string fixedDate = "12-22-2026";
inline const std::filesystem::path demoDirectory = std::filesystem::path(QC_SOURCE_DIR) / "demo";

inline std::vector<std::string> demoExperiments() {
  return {"FULL-2X2X2.EXP", "IDLE-COL.EXP", "L8-NOISE.EXP", "L8-SEVEN.EXP", "L9-FOUR.EXP"};
}

class AnovaCliTest : public AnovaTest {
 protected:
  void SetUp() override {
    AnovaTest::SetUp();
    rt.fixedDate = fixedDate;
  }

  // `anova ARGS...`.
  CliRun cli(const std::vector<std::string>& args) {
    std::vector<std::string> words{"anova"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    rt::Runtime r;
    r.programDirectory = bin.string();
    r.fixedDate = fixedDate;
    std::ostringstream out, err;
    std::streambuf* savedOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* savedErr = std::cerr.rdbuf(err.rdbuf());
    CliRun run;
    run.status = cli::runCommandLine(r, static_cast<int>(words.size()), argv.data());
    std::cout.rdbuf(savedOut);
    std::cerr.rdbuf(savedErr);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  void copyDemo(const std::string& name) { std::filesystem::copy_file(demoDirectory / name, work / name); }
  // The package's generated F-TABLE beside the program, where the report
  // program finds it.
  void installFTable() {
    std::filesystem::copy_file(std::filesystem::path(QC_PACKAGE_DIR) / "F-TABLE", bin / "F-TABLE");
  }
};

}  // namespace anova::testing
