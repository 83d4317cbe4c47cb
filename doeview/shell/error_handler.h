// The program's one error handler: device and disk errors are shown on
// row 25 and tried again after a key; any other error ends the program after
// a key, without handing back to the experiment program.
#pragma once

#include "doeview/state.h"
#include "runtime/errors.h"

namespace doeview {

// Thrown by the handler while start-up steps 1 to 4 run: the step is given
// up and start-up goes on with the next one.
struct StartUpStepFailed {};

// The text of a device or disk error ("OUT OF PAPER, "); empty for any
// other number.
std::string deviceErrorText(int errorNumber);

// Shows the message for the error and returns Retry, or throws
// StartUpStepFailed (during start-up steps 1 to 4) or rt::EndProgram{1}.
rt::ErrorAction handleError(Doeview& st, int errorNumber, int errorLocation);

// Installs handleError as the runtime's handler.
void installErrorHandler(Doeview& st);

}  // namespace doeview
