// Start-up: the settings of SP.DAT, keyboard, colours, function keys and
// cursor; the main loop; the hand-over to the main selection program.
#include "defchart/shell/startup.h"

#include "defchart/data/record_files.h"
#include "defchart/shell/data_path_lock.h"
#include "defchart/shell/error_handler.h"
#include "defchart/shell/frame.h"
#include "defchart/shell/journal_refusal.h"
#include "defchart/shell/locations.h"
#include "defchart/shell/option_menu.h"
#include "runtime/files.h"
#include "runtime/graphics.h"
#include "runtime/screen.h"
#include "runtime/ui/cursor.h"
#include "runtime/ui/display_type.h"
#include "runtime/ui/palette.h"

namespace defchart {

namespace {

constexpr int configHandle = 1;
constexpr const char* mainSelectionProgram = "PKGMENU";

}  // namespace

void readConfig(Defchart& st) {
  rt::openInput(st.rt, configHandle, configFileName);
  st.config.dataPath = rt::inputValue(st.rt, configHandle);
  st.config.displayType = rt::inputValue(st.rt, configHandle);
  st.config.unused = rt::inputValue(st.rt, configHandle);
  st.config.reportHeading = rt::inputValue(st.rt, configHandle);
  rt::closeFile(st.rt, configHandle);
}

std::string pathSeparatorFor(const std::string& dataPath) {
  return !dataPath.empty() && dataPath.back() == '\\' ? "" : "\\";
}

void startUp(Defchart& st) {
  st.rt.location = locationStartUp;
  st.series = SampleSeries{};
  st.amountTable.clear();
  rt::installErrorHandler(st.rt,
                          [&st](rt::Runtime&, int number, int location) { return errorHandler(st, number, location); });
  st.rt.journal.refused = [&st](rt::Runtime&, const rt::JournalRefusal& refusal) {
    return journalRefused(st, refusal);
  };
  readConfig(st);
  lockDataPath(st);
  // Any display type but "C" draws the charts in the monochrome cell.
  const rt::ui::CellSize cell = rt::ui::cellSizeOf(st.config.displayType).value_or(rt::ui::monochromeCell);
  st.cellWidth = cell.width;
  st.cellHeight = cell.height;
  rt::setKeyboardState(st.rt, 0);
  st.pathSeparator = pathSeparatorFor(st.config.dataPath);
  // Held by this copy alone now: a save that a copy before it left
  // unfinished is undone before anything reads the data.
  recoverUnfinishedSave(st);
  st.normalColours = rt::ui::textColours;
  st.highlightColours = rt::ui::frameColours;
  st.fillCharacter = rt::ui::fillCharacter;
  for (int n = 1; n <= 10; ++n) rt::setFunctionKeyText(st.rt, n, "");
  rt::showKeyLine(st.rt, false);
  rt::ui::showBlockCursor(st.rt, rt::unchanged, rt::unchanged);
}

void startProgram(Defchart& st) {
  for (;;) {
    try {
      startUp(st);
      for (;;) {
        st.screenCode = screen::partDetail;
        runOptionMenu(st);
        st.rt.location = locationHandOver;
        rt::startProgramFile(st.rt, mainSelectionProgram);
      }
    } catch (const rt::RestartProgram&) {
      // A fresh start inside the same run: nothing stays in memory.
      rt::closeAllFiles(st.rt);
      if (st.rt.graphics.mode != 0) rt::screenMode(st.rt, 0);
      st.resetVariables();
    }
  }
}

}  // namespace defchart
