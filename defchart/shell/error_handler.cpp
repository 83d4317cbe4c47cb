// The program's one error handler: the message on row 25, the keys the user
// may press, and whether the failed step is tried again, the program starts
// over or ends.
#include "defchart/shell/error_handler.h"

#include <string>

#include "defchart/shell/data_path_lock.h"
#include "defchart/shell/locations.h"
#include "defchart/shell/prompts.h"
#include "runtime/files.h"
#include "runtime/format.h"
#include "runtime/screen.h"
#include "runtime/ui/message_line.h"
#include "runtime/ui/palette.h"

namespace defchart {

namespace {

// Errors the user can put right (a device, a disk, a name) and try again.
bool offersContinue(int number) {
  switch (number) {
    case rt::err::deviceTimeout:
    case rt::err::deviceFault:
    case rt::err::outOfPaper:
    case rt::err::deviceIoError:
    case rt::err::badFileName:
    case rt::err::deviceUnavailable:
    case rt::err::commBufferOverflow:
    case rt::err::permissionDenied:
    case rt::err::diskNotReady:
    case rt::err::diskMediaError:
    case rt::err::pathNotFound: return true;
    default: return false;
  }
}

bool recoverable(int number, int location) {
  return offersContinue(number) || (number == rt::err::fileNotFound && location == locationStartUp);
}

bool diskFull(int number) { return number == rt::err::diskFull || number == rt::err::tooManyFiles; }

std::string errorText(int number, int location) {
  switch (number) {
    case 0: return {};
    case rt::err::commBufferOverflow: return "COMMUNICATION ERROR,";
    case rt::err::deviceTimeout:
    case rt::err::deviceFault:
    case rt::err::deviceIoError:
    case rt::err::deviceUnavailable: return "DEVICE ERROR,";
    case rt::err::diskNotReady: return "DISK NOT READY,";
    case rt::err::permissionDenied: return "DISK WRITE PROTECT,";
    case rt::err::outOfPaper: return "OUT OF PAPER,";
    case rt::err::badFileName: return "BAD FILE/DIRECTORY NAME,";
    case rt::err::pathNotFound: return "PATH NOT FOUND,";
    default: return "SYSTEM ERROR " + rt::numberItem(number) + " OCCURED ON LINE " + rt::numberItem(location);
  }
}

// After F10 the message line is blanked (in graphics mode without touching
// the colours of the chart).
void clearMessageLine(Defchart& st) {
  if (st.graphicsActive == 0) rt::ui::useColours(st.rt, st.highlightColours);
  rt::ui::blankMessageLine(st.rt);
  if (st.graphicsActive == 0) rt::ui::useColours(st.rt, st.normalColours);
}

}  // namespace

rt::ErrorAction errorHandler(Defchart& st, int errorNumber, int errorLocation) {
  st.errorNumber = errorNumber;
  st.errorLocation = errorLocation;
  reportError(st);
  if (st.errorCode == 0) {
    // A save that began before its data path was there (so it could not be
    // locked) goes on only once this copy holds the path.
    if (st.rt.journal.depth > 0) ensureDataPathLocked(st);
    return rt::ErrorAction::Retry;
  }
  if (st.errorCode == 1) throw rt::RestartProgram{};
  // Ended by a failure: a script that started the program can tell.
  rt::closeAllFiles(st.rt);
  rt::cls(st.rt);
  throw rt::EndProgram{1};
}

void reportError(Defchart& st) {
  const int number = static_cast<int>(st.errorNumber);
  const int location = static_cast<int>(st.errorLocation);
  if (recoverable(number, location)) {
    writeErrorText(st);
    for (;;) {
      rt::Key key = waitKey(st);
      if (key == rt::keys::esc) {
        st.errorCode = -1;
        return;
      }
      if (key == rt::keys::f10) {
        clearMessageLine(st);
        st.errorCode = 0;
        return;
      }
    }
  }
  if (diskFull(number)) {
    rt::locate(st.rt, rt::ui::messageRow, 1);
    rt::print(st.rt, "Data Disk is Full.  Esc to Continue.");
    while (waitKey(st) != rt::keys::esc) {
    }
    st.errorCode = 1;
    return;
  }
  writeErrorText(st);
  waitKey(st);
  st.errorCode = -1;
}

void writeErrorText(Defchart& st) {
  rt::locate(st.rt, rt::ui::messageRow, 1);
  const int location = static_cast<int>(st.errorLocation);
  if (location == locationHandOver) {
    rt::print(st.rt, "Main Selection Program Not Available");
    st.errorNumber = 0;
  }
  if (static_cast<int>(st.errorNumber) == rt::err::fileNotFound && location == locationStartUp) {
    rt::print(st.rt, "Configuration File Not Found");
    st.errorNumber = 0;
  }
  const int number = static_cast<int>(st.errorNumber);
  rt::print(st.rt, errorText(number, location));
  rt::print(st.rt, offersContinue(number) ? " <F10> CONTINUE, <esc> QUIT TO DOS" : ".  <esc> Quit to DOS");
}

}  // namespace defchart
