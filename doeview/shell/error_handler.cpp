/*
 * Sorts a numbered run-time error into one of three outcomes: give up a start-up step, try again
 * after a key, or end the program. The message table makes the last choice, because handleError
 * treats a number without text as one the user cannot put right.
 */
#include "doeview/shell/error_handler.h"

#include <string>

#include "doeview/shell/input.h"
#include "runtime/files.h"
#include "runtime/format.h"
#include "runtime/screen.h"
#include "runtime/ui/message_line.h"
#include "runtime/ui/palette.h"

namespace doeview {

std::string deviceErrorText(int errorNumber) {
  switch (errorNumber) {
    case rt::err::commBufferOverflow: return "COMMUNICATION ERROR, ";
    case rt::err::deviceTimeout:
    case rt::err::deviceFault: return "DEVICE ERROR, ";
    case rt::err::deviceIoError: return "DEVICE I/O ERROR, ";
    case rt::err::deviceUnavailable: return "DEVICE NOT FOUND, ";
    case rt::err::diskMediaError: return "DISK ERROR, ";
    case rt::err::diskNotReady: return "DISK NOT READY, ";
    case rt::err::permissionDenied: return "DISK WRITE PROTECT, ";
    case rt::err::outOfPaper: return "OUT OF PAPER, ";
    // Empty text sends handleError to its ending branch, so adding a case here also makes that
    // error retryable.
    default: return {};
  }
}

rt::ErrorAction handleError(Doeview& st, int errorNumber, int errorLocation) {
  // This comes before any drawing, so a failed start-up step changes no screen and waits for no
  // key.
  if (st.startUpStepsRunning) throw StartUpStepFailed{};
  rt::Runtime& rt = st.rt;
  // The message goes on row 25 over whatever screen is shown; the screen's
  // cursor and colours come back for the step that is tried again.
  const int row = rt.screen.row;
  const int col = rt.screen.col;
  const int fg = rt.screen.fg;
  const int bg = rt.screen.bg;
  rt::ui::useColours(rt, rt::ui::frameColours);
  rt::ui::clearMessageLine(rt);
  const std::string text = deviceErrorText(errorNumber);
  if (!text.empty()) {
    rt::print(rt, text);
    rt::print(rt, "CORRECT AND PRESS ANY KEY ");
    waitKey(st);
    rt::ui::clearMessageLine(rt);
    rt::color(rt, fg, bg);
    rt::locate(rt, row, col);
    return rt::ErrorAction::Retry;
  }
  rt::print(rt, "SYSTEM ERROR # " + rt::numberItem(errorNumber) + " AT LINE # " + rt::numberItem(errorLocation) +
                    ".  PRESS ANY KEY TO EXIT.");
  waitKey(st);
  // Files are closed before the exception leaves; colours and cursor are not put back because no
  // step resumes.
  rt::closeAllFiles(rt);
  throw rt::EndProgram{1};
}

void installErrorHandler(Doeview& st) {
  // The callback holds st by reference, so st must live as long as the handler can be called.
  rt::installErrorHandler(st.rt,
                          [&st](rt::Runtime&, int number, int location) { return handleError(st, number, location); });
}

}  // namespace doeview
