// The program's one error handler and the row-25 error messages.
#pragma once

#include "defchart/state.h"
#include "runtime/errors.h"

namespace defchart {

// Installed into the runtime at start-up: stores the number and location,
// calls reportError and acts on errorCode (0 retry, 1 restart, -1 end).
rt::ErrorAction errorHandler(Defchart& st, int errorNumber, int errorLocation);

// Shows the message on row 25, waits for the user's choice and sets errorCode.
void reportError(Defchart& st);
// Writes the message line for errorNumber and errorLocation (may set errorNumber to 0).
void writeErrorText(Defchart& st);

}  // namespace defchart
