// A print queue that takes its time: while `lp` works on the ANOVA table,
// the terminal shows "Please Wait While Printing", and keys typed meanwhile
// act once the screen is back.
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

}  // namespace
