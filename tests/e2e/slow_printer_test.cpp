// Steps that take their time show what the program wrote before them: while
// a slow `lp` works on the ANOVA table the terminal shows "Please Wait While
// Printing" (and keys typed meanwhile act once the screen is back); while
// the experiment program is slow to start, "Please Wait - Loading Program".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace qc::e2e;
using qc::testing::TmuxSession;

// Takes the job, then two seconds more before it says it is done.
const char* const slowClient = R"(#!/bin/sh
cat > "$(dirname "$0")/job.pdf"
echo started > "$(dirname "$0")/started"
sleep 2
echo done > "$(dirname "$0")/done"
)";

TEST(SlowPrinter, TheScreenSaysItPrintsWhileThePrintQueueWorks) {
  WorkDir work;
  const fs::path demo = fs::path(QC_SOURCE_DIR) / "demo";
  for (const char* name : {"L8-NOISE.EXP", "EXPT.CNF"}) fs::copy_file(demo / name, work.path() / name);
  const fs::path bin = work.path() / "bin";
  fs::create_directory(bin);
  work.write("bin/lp", slowClient);
  ::chmod((bin / "lp").c_str(), 0755);
  const std::string path = bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");

  TmuxSession tmux({.argv = {"sh", "-c", "\"$0\" L8-NOISE.EXP; exec sleep 60", (packageDir() / "anova").string()},
                    .workdir = work.path(),
                    .env = {{"QC_PRINTER", "lp"}, {"PATH", path}}});
  ASSERT_TRUE(tmux.waitForText("Enter Criteria for analysis (1-3):", 15000ms)) << tmux.capture();
  tmux.sendText("1");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("3) ANOVA Results", 15000ms)) << tmux.capture();
  tmux.sendText("3");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("<F9> Pooling", 15000ms)) << tmux.capture();

  tmux.sendKeys({"F10"});
  ASSERT_TRUE(TmuxSession::waitFor([&] { return fs::exists(bin / "started"); }, 15000ms)) << tmux.capture();
  // The client is at work: the terminal shows the message within a moment,
  // and a key typed now waits for the screen to come back.
  EXPECT_TRUE(tmux.waitForText("Please Wait While Printing", 1500ms)) << tmux.capture();
  tmux.sendKeys({"F1"});
  EXPECT_FALSE(fs::exists(bin / "done"));
  ASSERT_TRUE(tmux.waitForText("OPTIMAL RESPONSE", 15000ms)) << tmux.capture();
  EXPECT_TRUE(fs::exists(bin / "done"));
  EXPECT_EQ(tmux.capture().find("Please Wait While Printing"), std::string::npos) << tmux.capture();
}

TEST(SlowStart, TheHandOverLeavesItsMessageUntilTheNextProgramDraws) {
  WorkDir work;
  const fs::path demo = fs::path(QC_SOURCE_DIR) / "demo";
  for (const char* name : {"L8-NOISE.EXP", "EXPT.CNF"}) fs::copy_file(demo / name, work.path() / name);
  // The programs in a directory of their own, where a slow experiment
  // program can take the real one's place.
  const fs::path bin = work.path() / "bin";
  fs::create_directory(bin);
  for (const char* name : {"anova", "doeview", "F-TABLE"}) fs::copy_file(packageDir() / name, bin / name);

  TmuxSession tmux({.argv = {"sh", "-c", "\"$0\" L8-NOISE.EXP; exec sleep 60", (bin / "anova").string()},
                    .workdir = work.path(),
                    .env = {{"QC_PRINTER", "raw:" + (work.path() / "lpt").string()}}});
  ASSERT_TRUE(tmux.waitForText("Enter Criteria for analysis (1-3):", 15000ms)) << tmux.capture();
  work.write("bin/anova.slow",
             "#!/bin/sh\nsleep 2\nprintf '\\033[H\\033[2JEXPERIMENT PROGRAM STARTED\\n'\nexec sleep 60\n");
  ::chmod((bin / "anova.slow").c_str(), 0755);
  fs::rename(bin / "anova.slow", bin / "anova");

  tmux.sendKeys({"Escape"});
  EXPECT_TRUE(tmux.waitForText("Please Wait - Loading Program", 1500ms)) << tmux.capture();
  EXPECT_EQ(tmux.capture().find("EXPERIMENT PROGRAM STARTED"), std::string::npos);
  EXPECT_TRUE(tmux.waitForText("EXPERIMENT PROGRAM STARTED", 15000ms)) << tmux.capture();
}

}  // namespace
