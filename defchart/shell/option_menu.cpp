// The option menu: the hub from which the part screens, samples, the file
// commands, studies and reports are opened, memory is cleared and the
// program is left.
#include "defchart/shell/option_menu.h"

#include "defchart/charts/chart_menu.h"
#include "defchart/data/part_directory.h"
#include "defchart/data/part_screens.h"
#include "defchart/data/samples_screen.h"
#include "defchart/data/study_screen.h"
#include "defchart/shell/frame.h"
#include "defchart/shell/locations.h"
#include "defchart/shell/prompts.h"
#include "runtime/screen.h"

namespace defchart {

namespace {

void clearMemory(Defchart& st) {
  rt::locate(st.rt, 15, 15);
  rt::printLine(st.rt, "Data Will Be Cleared From Memory.");
  showConfirmPrompt(st, 15, 15);
  if (confirmYesNo(st)) clearPartData(st);
}

// Esc at the menu: leaving needs no question while no part screen has been
// shown since start or the last part save.
bool leaveConfirmed(Defchart& st) {
  if (st.unsavedChanges == 0) return true;
  showUnsavedWarning(st, 15, 15);
  showConfirmPrompt(st, 15, 15);
  return confirmYesNo(st);
}

}  // namespace

void runOptionMenu(Defchart& st) {
  clearPartData(st);
  st.page = 1;
  st.currentField = 1;
  st.currentLine = 1;
  for (;;) {
    st.leaveMenu = false;
    rt::Key key;
    while (readMenuKey(st, key)) {
    }
    if (key == rt::keys::esc) {
      if (leaveConfirmed(st)) return;
      continue;
    }
    // F1 or F2: the part screens on the page the key chose.
    st.screenCode = screen::partDetail;
    st.rt.location = locationPartScreens;
    runPartScreens(st);
    rt::cls(st.rt);
  }
}

bool readMenuKey(Defchart& st, rt::Key& key) {
  st.rt.location = locationOptionMenu;
  // A key typed ahead is taken without drawing the menu; the screen left
  // behind is not shown meanwhile.
  key = rt::keyTypedAhead(st.rt);
  if (key.empty()) {
    drawFrame(st, screen::withMenu(st.screenCode), st.page, st.partInMemory);
    key = rt::waitForKey(st.rt);
  }
  if (key == rt::keys::esc) {
    st.leaveMenu = true;
    return false;
  }
  if (key == rt::keys::f1) {
    st.page = 1;
    return false;
  }
  if (key == rt::keys::f2) {
    st.page = 2;
    return false;
  }
  if (key == rt::keys::f3) {
    st.rt.location = locationSamples;
    openSamplesFromMenu(st);
  } else if (key == rt::keys::f4) {
    st.rt.location = locationFileRetrieve;
    openPartList(st, PartListMode::Retrieve);
  } else if (key == rt::keys::f5) {
    st.rt.location = locationFileSave;
    savePart(st);
  } else if (key == rt::keys::f6) {
    st.rt.location = locationFileDelete;
    openPartList(st, PartListMode::Delete);
  } else if (key == rt::keys::f7) {
    st.rt.location = locationStudies;
    openStudyScreen(st);
    st.screenCode = screen::partDetail;
  } else if (key == rt::keys::f8) {
    st.rt.location = locationReports;
    runChartMenu(st);
    st.screenCode = screen::partDetail;
  } else if (key == rt::keys::f9) {
    st.rt.location = locationClearMemory;
    clearMemory(st);
  }
  st.rt.location = locationOptionMenu;
  return true;
}

}  // namespace defchart
