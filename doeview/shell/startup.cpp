// Start-up: the handed-over block, EXPT.CNF, colours, function keys and the
// cell size; then the main loop and the return to the experiment program.
#include "doeview/shell/startup.h"

#include "doeview/shell/config.h"
#include "doeview/shell/error_handler.h"
#include "doeview/shell/handover.h"
#include "doeview/shell/locations.h"
#include "doeview/shell/main_loop.h"
#include "runtime/files.h"
#include "runtime/screen.h"
#include "runtime/ui/display_type.h"

namespace doeview {

namespace {

// Runs one of start-up steps 1 to 4: an error in it leaves the report title
// empty and start-up goes on with the next step.
template <class Step>
void startUpStep(Doeview& st, Step&& step) {
  try {
    step();
  } catch (const StartUpStepFailed&) {
    st.config.reportTitle.clear();
  }
}

void readConfigStep(Doeview& st) {
  rt::closeAllFiles(st.rt);
  st.config = ReportConfig{};
  try {
    readReportConfig(st);
  } catch (const StartUpStepFailed&) {
    rt::closeFile(st.rt, configHandle);  // an input file: closing cannot fail
    throw;
  }
}

void cellSizeStep(Doeview& st) {
  ExperimentBlock& b = st.block;
  // Another display type keeps the cell handed over.
  if (const std::optional<rt::ui::CellSize> cell = rt::ui::cellSizeOf(st.config.displayType)) {
    b.charWidth = static_cast<std::int16_t>(cell->width);
    b.charHeight = static_cast<std::int16_t>(cell->height);
  }
  st.graphicsMode = chooseGraphicsMode(st.config.displayType, b.charWidth, b.charHeight);
}

}  // namespace

void startUp(Doeview& st) {
  rt::Runtime& rt = st.rt;
  if (rt.programDirectory.empty()) rt.programDirectory = rt::runningProgramDirectory();
  installErrorHandler(st);
  readHandedOverBlock(st);

  rt.location = locationStartUp;
  struct StepsRunning {
    bool& flag;
    explicit StepsRunning(bool& f) : flag(f) { flag = true; }
    ~StepsRunning() { flag = false; }
    StepsRunning(const StepsRunning&) = delete;
    StepsRunning& operator=(const StepsRunning&) = delete;
  };
  {
    StepsRunning running(st.startUpStepsRunning);
    startUpStep(st, [&] { readConfigStep(st); });
    startUpStep(st, [&] { rt::color(rt, normalFg, normalBg); });
    startUpStep(st, [&] {
      rt::showKeyLine(rt, false);
      for (int n = 1; n <= 10; ++n) rt::setFunctionKeyText(rt, n, "");
    });
    startUpStep(st, [&] { cellSizeStep(st); });
  }
  st.block.reportVisited = -1;
}

void startProgram(Doeview& st) {
  startUp(st);
  if (!st.blockProblem.empty()) {
    refuseBlock(st);
    return;
  }
  runMainLoop(st);
  returnToExperimentProgram(st);
}

}  // namespace doeview
