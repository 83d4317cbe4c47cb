/*
 * Takes the experiment in from the shared file and later gives control back, keeping the original
 * bytes as the base for the rewrite.
 */
#include "doeview/shell/handover.h"

#include "doeview/shell/locations.h"
#include "doeview/shell/messages.h"
#include "runtime/files.h"
#include "runtime/screen.h"

namespace doeview {

void readHandedOverBlock(Doeview& st) {
  st.rt.location = locationBlockRead;
  st.blockBytes = rt::readWholeFile(st.rt, blockFileName);
  st.blockProblem.clear();
  std::optional<ExperimentBlock> block = decodeBlock(st.blockBytes, st.blockProblem);
  if (!block) {
    // A failed decode leaves a default block, and the reason in blockProblem stays for the caller
    // to test.
    st.block = ExperimentBlock{};
    return;
  }
  st.block = std::move(*block);
  st.blockProblem = checkBlock(st.block);
}

void refuseBlock(Doeview& st) {
  showProblem(st, st.blockProblem, "PRESS ANY KEY TO RETURN TO THE EXPERIMENT PROGRAM");
  returnToExperimentProgram(st, false);
}

void returnToExperimentProgram(Doeview& st, bool writeBack) {
  rt::Runtime& rt = st.rt;
  rt.location = locationReturn;
  rt::color(rt, normalFg, normalBg);
  rt::cls(rt);
  rt::locate(rt, 13, 30);
  rt::print(rt, "Please Wait - Loading Program");
  // The file is replaced before the other program starts, so that it finds the new values.
  if (writeBack) rt::replaceFile(rt, blockFileName, withReturnFields(st.blockBytes, st.block));
  rt::startProgramFile(rt, experimentProgram);
}

}  // namespace doeview
