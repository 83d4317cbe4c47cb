// How the experiment program ends when there is no menu to go back to: a
// failure (the experiment last asked for was not reported) is told by the
// exit status, a plain end is not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "standins/anova/anova.h"

namespace {

using anova::testing::AnovaTest;
using anova::testing::smallExperiment;

class AnovaEnd : public AnovaTest {};

TEST_F(AnovaEnd, LeavingAfterARefusedExperimentIsAFailure) {
  std::string bad = smallExperiment;
  bad.replace(bad.find("TRIAL: 12"), 9, "TRIAL: 31");
  writeText("BAD.EXP", bad);
  writeText("GOOD.EXP", smallExperiment);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* keys;
    bool failed;
  };
  const Case cases[] = {
      {"the file argument refused, a key, Esc on the list", {"BAD.EXP"}, "x{ESC}", true},
      {"a refused file chosen from the list, then Esc", {}, "{ENTER}x{ESC}", true},
      {"a file argument that cannot be read", {"MISSING.EXP"}, "{ESC}x{ESC}", true},
      {"Esc on the list at once", {}, "{ESC}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const rt::RunOutcome out = run(c.keys, [&] { anova::runAnova(rt, c.args); });
    EXPECT_FALSE(out.scriptEnded);
    EXPECT_FALSE(out.handedOver);
    EXPECT_EQ(out.ended, c.failed);
    if (c.failed) {
      EXPECT_EQ(out.endStatus, 1);
    }
  }
}

}  // namespace
