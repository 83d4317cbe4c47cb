// One copy of the chart program per data path: the lock taken at start-up
// or, when the path could not be locked then, before the first save, and the
// wait while another copy holds it.
#pragma once

#include <string>

#include "defchart/state.h"

namespace defchart {

// Takes the lock of the data path (the directory the data files go to,
// dataPath + "\" + name) for this copy and notes in dataPathLocked whether
// it is held. While another copy holds it, row 25 names the path and the
// other process and waits for a key: F10 tries again, Esc ends the program;
// other keys are ignored. Row 25, the cursor and the colours are as before
// once the wait is over. A data path that cannot be locked because it is
// missing, is not a directory or cannot be read is left unlocked: the
// program goes on, and its file operations report the path as they always
// have.
void lockDataPath(Defchart& st);

// Before a save writes to the data path: a path not locked at start-up (it
// was not there yet) is locked now, with the same wait. Once held the lock
// stays for the rest of the run; a path still missing is left to the save's
// file operations.
void ensureDataPathLocked(Defchart& st);

// The row-25 message while process `pid` (0: not known) holds the data path,
// at most 79 columns: a path too long for it shows its end after "...".
std::string dataPathInUseText(const std::string& dataPath, int pid);

}  // namespace defchart
