/*
 * Reads the block file back into a summary and shows it with the choice of what to do next. The
 * summary is made first and carries any failure as text, so the screen can be shown whether or not
 * the block could be read.
 */
#include "standins/anova/handed_back.h"

#include "doeview/block/experiment_block.h"
#include "runtime/files.h"
#include "runtime/format.h"
#include "runtime/screen.h"
#include "runtime/ui/text.h"
#include "standins/anova/frame.h"

namespace anova {
namespace {

std::string count(float v) { return rt::ui::withoutLeadingBlanks(rt::str(static_cast<double>(v))); }

}  // namespace

BlockSummary summarizeBlock(Anova& st) {
  BlockSummary s;
  st.rt.location = location::readBlock;
  // Cleared before the read, since a step given up earlier would otherwise count as this one
  // failing.
  st.stepGivenUp = false;
  std::string bytes = rt::readWholeFile(st.rt, doeview::blockFileName);
  if (st.stepGivenUp) {
    s.problem = std::string(doeview::blockFileName) + " could not be read.";
    return s;
  }
  auto block = doeview::decodeBlock(bytes, s.problem);
  if (!block) return s;
  // From here on the summary is usable even if the check below finds a problem, so decoded and a
  // non-empty problem can occur together.
  s.decoded = true;
  s.experimentId = block->header(doeview::headerText::experimentId);
  s.factors = count(block->factorCount);
  s.trials = count(block->trialCount);
  s.problem = doeview::checkBlock(*block);
  return s;
}

HandedBackChoice handedBackScreen(Anova& st, const BlockSummary& s) {
  rt::Runtime& rt = st.rt;
  drawFrame(rt);
  rt::locate(rt, 5, 9);
  rt::print(rt, "The report program handed the experiment back.");
  int row = 7;
  if (s.decoded) {
    rt::locate(rt, row++, 9);
    rt::print(rt, "Experiment ID: " + s.experimentId.substr(0, 55));
    rt::locate(rt, row++, 9);
    rt::print(rt, "Factors: " + s.factors + "     Trials: " + s.trials);
  }
  // After the two summary lines row is 9, and the problem starts at 10 with a blank row between;
  // without them it starts at 7.
  if (!s.problem.empty()) printWrapped(rt, row + (s.decoded ? 1 : 0), 9, 70, s.problem.substr(0, 140));
  rt::locate(rt, 13, 9);
  rt::print(rt, "<F1> Start the Report Program Again  (doeview)");
  rt::locate(rt, 15, 9);
  rt::print(rt, "<F2> Choose Another Experiment");
  rt::locate(rt, 23, 2);
  rt::print(rt, "<Esc>  Exit ");
  rt::locate(rt, 20, 2, false);
  // Other keys are ignored, and the screen isn't redrawn for them.
  for (;;) {
    rt::Key k = rt::waitForKey(rt);
    if (k == rt::keys::f1) return HandedBackChoice::startReport;
    if (k == rt::keys::f2) return HandedBackChoice::chooseAnother;
    if (k == rt::keys::esc) return HandedBackChoice::leave;
  }
}

}  // namespace anova
