/*
 * Turns a numbered run-time error into a notice on the screen and lets the user decide how the
 * program goes on. The installed handler passes the error number and the location of the failed
 * step to handleError, which words the notice from both and waits for one of two keys. The answer
 * goes back to the runtime as an action and to the program through st.stepGivenUp.
 */
#include "standins/anova/errors.h"

#include <string>

#include "runtime/screen.h"
#include "runtime/ui/message_line.h"
#include "runtime/ui/palette.h"
#include "standins/anova/frame.h"

namespace anova {
namespace {

std::string errorText(int number) {
  switch (number) {
    case rt::err::fileNotFound: return "File Not Found";
    case rt::err::diskFull: return "Disk Full";
    case rt::err::permissionDenied: return "Disk Write Protected";
    case rt::err::diskNotReady: return "Disk Not Ready";
    case rt::err::diskMediaError: return "Disk Error";
    case rt::err::deviceIoError: return "Device I/O Error";
    case rt::err::pathFileAccess: return "Path/File Access Error";
    case rt::err::pathNotFound: return "Path Not Found";
    case rt::err::badFileName: return "Bad File Name";
    default: return "Error " + std::to_string(number);
  }
}

std::string message(int number, int where) {
  switch (where) {
    case location::startReport:
    case location::startMenu:
      // When a program is being started, the missing file is the program itself, so this case gets
      // its own wording.
      return number == rt::err::fileNotFound ? "Program Not Available" : errorText(number) + " Starting Program";
    case location::readExperiment: return errorText(number) + " (Experiment File)";
    case location::writeBlock:
    case location::readBlock: return errorText(number) + " (EXPT.BLK)";
    default: return errorText(number);
  }
}

}  // namespace

rt::ErrorAction handleError(Anova& st, int errorNumber, int where) {
  rt::Runtime& rt = st.rt;
  rt::Screen saved = rt.screen;
  rt::ui::useColours(rt, rt::ui::frameColours);
  rt::ui::showNotice(rt, message(errorNumber, where) + "     <F10> Try Again     <Esc> Give Up");
  for (;;) {
    rt::Key k = rt::waitForKey(rt);
    if (k == rt::keys::f10 || k == rt::keys::esc) {
      rt.screen = saved;
      // Both keys write the flag, so a retry also clears what an earlier Esc left there.
      st.stepGivenUp = k == rt::keys::esc;
      return st.stepGivenUp ? rt::ErrorAction::Resume : rt::ErrorAction::Retry;
    }
  }
}

void installHandler(Anova& st) {
  rt::installErrorHandler(st.rt, [&st](rt::Runtime&, int number, int where) { return handleError(st, number, where); });
}

}  // namespace anova
