// The experiment program's command line: `anova check FILE` checks an
// experiment file as `anova FILE` checks it before it hands over, and
// `anova report FILE ...` prints the report program's reports of it as text,
// JSON or PDF. `anova` alone and `anova FILE` run the screens as before.
#pragma once

#include "runtime/runtime.h"

namespace anova::cli {

// Whether the arguments are a command of the command line: the first one is
// "check", "report", "--help", "-h" or "--version". Anything else is the
// screens' (an experiment file named like a command is given as ./check).
bool isCommandLine(int argc, char** argv);

// Runs the command on `rt` (a runtime without a screen; its program
// directory is where F-TABLE is looked for after the working directory).
// Exit status: 0 done, 1 refused (the experiment, its calculation or a
// file), 2 a usage error.
int runCommandLine(rt::Runtime& rt, int argc, char** argv);

}  // namespace anova::cli
