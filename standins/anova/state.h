// The experiment program's variables, in one record.
#pragma once

#include <cstddef>

#include "runtime/runtime.h"

namespace anova {

inline constexpr const char* reportProgram = "doeview";
inline constexpr const char* menuProgram = "PKGMENU";

// Location numbers of the steps that can fail.
namespace location {
inline constexpr int readExperiment = 10;
inline constexpr int writeBlock = 20;
inline constexpr int startReport = 30;
inline constexpr int readBlock = 40;
inline constexpr int startMenu = 50;
}  // namespace location

struct AnovaVariables {
  // The error handler's last answer was to give the failed step up.
  bool stepGivenUp = false;
  // The last experiment asked for was not reported (refused, or a step given
  // up): leaving now ends the program with a failure.
  bool lastReportFailed = false;
  // The entry chosen last on the list of experiment files.
  std::size_t selected = 0;
};

struct Anova : AnovaVariables {
  explicit Anova(rt::Runtime& runtime) : rt(runtime) {}
  rt::Runtime& rt;
};

}  // namespace anova
