#include "standins/anova/anova.h"

#include "doeview/block/experiment_block.h"
#include "runtime/files.h"
#include "standins/anova/block_builder.h"
#include "standins/anova/errors.h"
#include "standins/anova/experiment_file.h"
#include "standins/anova/experiment_list.h"
#include "standins/anova/frame.h"
#include "standins/anova/handed_back.h"

namespace anova {
namespace {

// Hands over to the program; returns only when the user gave it up.
void handOver(Anova& st, const char* program, int where) {
  st.rt.location = where;
  st.stepGivenUp = false;
  rt::startProgramFile(st.rt, program);
}

// Back to the menu, or the end when there is none. The end tells a failure:
// the menu could not be started, or the last experiment was not reported.
void leave(Anova& st) {
  if (!rt::findProgramFile(st.rt, menuProgram).empty()) {
    handOver(st, menuProgram, location::startMenu);
    throw rt::EndProgram{1};  // given up
  }
  if (st.lastReportFailed) throw rt::EndProgram{1};
}

}  // namespace

void reportOn(Anova& st, const std::string& fileName) {
  st.lastReportFailed = true;  // until the report program has it
  st.rt.location = location::readExperiment;
  st.stepGivenUp = false;
  std::string text = rt::readWholeFile(st.rt, fileName);
  if (st.stepGivenUp) return;
  std::string problem;
  auto experiment = parseExperimentFile(fileName, text, problem);
  if (!experiment) {
    showProblem(st, problem);
    return;
  }
  doeview::ExperimentBlock block = buildBlock(*experiment);
  problem = doeview::checkBlock(block);  // what the report program would refuse
  if (!problem.empty()) {
    showProblem(st, problem);
    return;
  }
  st.rt.location = location::writeBlock;
  st.stepGivenUp = false;
  rt::replaceFile(st.rt, doeview::blockFileName, doeview::encodeBlock(block));
  if (st.stepGivenUp) return;
  handOver(st, reportProgram, location::startReport);
}

void runAnova(rt::Runtime& rt, const std::vector<std::string>& args) {
  Anova st(rt);
  installHandler(st);
  if (!args.empty()) {
    reportOn(st, args[0]);
  } else if (rt::fileExists(doeview::blockFileName)) {
    for (bool again = true; again;) {
      switch (handedBackScreen(st, summarizeBlock(st))) {
        case HandedBackChoice::startReport:
          handOver(st, reportProgram, location::startReport);
          st.lastReportFailed = true;  // given up
          break;
        case HandedBackChoice::chooseAnother: again = false; break;
        case HandedBackChoice::leave: leave(st); return;
      }
    }
  }
  for (;;) {
    std::vector<std::string> names = experimentFileNames();
    int chosen = chooseExperimentFile(st, names);
    if (chosen < 0) {
      leave(st);
      return;
    }
    reportOn(st, names[static_cast<std::size_t>(chosen)]);
  }
}

}  // namespace anova
