// A command-line run on a data path: the runtime without a screen, the
// chart program's record of program-wide variables (so the record files are
// read and written by the very code the screens use), the data path's lock
// and the error handler that turns a failed file step into a message.
#pragma once

#include <string>

#include "defchart/state.h"
#include "runtime/runtime.h"

namespace defchart::cli {

// A command that cannot go on: one line for standard error, without the
// program's name in front. Thrown by the error handler too, so that an open
// save scope is left and rolls its files back.
struct Failure {
  std::string message;
};

struct DataPathOptions {
  std::string dataPath;  // empty: the one SP.DAT in the working directory names
  bool waitForLock = false;
};

struct Session {
  Session() : st(rt) {}
  rt::Runtime rt;
  Defchart st;
  // The file the step now running works on (a DOS-style name), for the
  // message of a failure.
  std::string file;
};

// Takes the data path (the option, or SP.DAT's first value as the screens
// read it), locks it as the screens do (held by another copy: a Failure
// naming the process, or with waitForLock a note on standard error and a
// wait in the kernel) and rolls back a save a program left unfinished.
void openDataPath(Session& s, const DataPathOptions& options);

// A DOS-style name as the host path it stands for, for messages.
std::string shownName(const std::string& dosName);

// The text of a numbered file error, in words ("disk full").
std::string errorText(int errorNumber);

}  // namespace defchart::cli
