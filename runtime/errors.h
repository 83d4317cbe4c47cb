// Numbered run-time errors and the one handler a program installs for them.
#pragma once

#include <functional>
#include <string>

namespace rt {

struct Runtime;

// Error numbers the programs test for. Any other failure carries the number
// the table of errors.cpp gives it (see errorNumberForErrno).
namespace err {
inline constexpr int illegalFunctionCall = 5;
inline constexpr int overflow = 6;
inline constexpr int divisionByZero = 11;
inline constexpr int deviceTimeout = 24;
inline constexpr int deviceFault = 25;
inline constexpr int outOfPaper = 27;
inline constexpr int badFileNumber = 52;
inline constexpr int fileNotFound = 53;
inline constexpr int badFileMode = 54;
inline constexpr int fileAlreadyOpen = 55;
inline constexpr int deviceIoError = 57;
inline constexpr int diskFull = 61;
inline constexpr int inputPastEnd = 62;
inline constexpr int badRecordNumber = 63;
inline constexpr int badFileName = 64;
inline constexpr int tooManyFiles = 67;
inline constexpr int deviceUnavailable = 68;
inline constexpr int commBufferOverflow = 69;
inline constexpr int permissionDenied = 70;  // write-protected disk, read-only file or directory
inline constexpr int diskNotReady = 71;
inline constexpr int diskMediaError = 72;
inline constexpr int pathFileAccess = 75;
inline constexpr int pathNotFound = 76;
}  // namespace err

// What the handler tells the failing operation to do.
enum class ErrorAction {
  Retry,   // carry out the failed step again
  Resume,  // give up the step and go on after it
};
// Restarting or ending the program, or going on at a fixed place, is done by
// throwing from the handler (RestartProgram, EndProgram, or the program's own
// type); the failing operation leaves nothing half done behind it.

using ErrorHandler = std::function<ErrorAction(Runtime&, int errorNumber, int location)>;

// Thrown by a program's handler to start the program over.
struct RestartProgram {};
// Thrown by a program's handler to end the program after closing its files.
struct EndProgram {
  int status = 0;
};
// Raised by the headless console when its key script is used up.
struct ScriptEnded {};
// Raised in a headless run when the program hands over to another program
// file; the real console replaces the process instead.
struct ProgramHandedOver {
  std::string name;  // as the program asked for it
  std::string path;  // the file that would run
};

void installErrorHandler(Runtime& rt, ErrorHandler handler);

// Hands error `number` to the installed handler at the current location.
// Without a handler the error is fatal: the runtime throws EndProgram{2}
// after writing the number to standard error.
ErrorAction raiseError(Runtime& rt, int number);

// Runs `op` until it succeeds: op returns 0 on success or an error number.
// Returns false when the handler chose Resume.
template <class Op>
bool attempt(Runtime& rt, Op&& op) {
  for (;;) {
    int e = op();
    if (e == 0) return true;
    if (raiseError(rt, e) == ErrorAction::Resume) return false;
  }
}

// Maps a POSIX errno value to the error number of the handler.
// `missingIsPath` tells ENOENT on a missing directory (76) from a missing file (53).
int errorNumberForErrno(int errnoValue, bool missingIsPath = false);

}  // namespace rt
