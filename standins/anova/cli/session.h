// A command-line run of the experiment program: the runtime without a
// screen, the report program's record of program-wide variables (so the
// experiment is calculated and printed by the very code of its screens),
// and the error handler that turns a failed file step into a message.
#pragma once

#include <string>

#include "doeview/state.h"
#include "runtime/runtime.h"

namespace anova::cli {

// A command that cannot go on: the file, the line (0 for the file as a
// whole) and what is wrong; written as "anova: FILE:LINE: WHAT".
struct Failure {
  std::string file;
  int line = 0;
  std::string what;
};

// The one line of standard error for a failure.
std::string failureMessage(const Failure& failure);

struct Session {
  // Installs the handler: a failed file step throws a Failure naming `file`.
  explicit Session(rt::Runtime& runtime);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  rt::Runtime& rt;
  doeview::Doeview st;
  // The file the step now running works on, for the message of a failure.
  std::string file;
};

// The text of a numbered file error, in words ("file not found").
std::string errorText(int errorNumber);

}  // namespace anova::cli
