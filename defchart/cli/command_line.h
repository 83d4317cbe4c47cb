// The chart program's command line: `defchart COMMAND [OPTIONS]` lists,
// exports and imports the record files of a data path with the same code
// and checks as the screens. Without arguments the program runs its screens.
#pragma once

namespace defchart::cli {

// Exit status: 0 done, 1 refused input or a failed step (nothing written),
// 2 a usage error.
int runCommandLine(int argc, char** argv);

}  // namespace defchart::cli
