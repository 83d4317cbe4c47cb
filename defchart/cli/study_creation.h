// The study an import writes to: an existing one checked, or a new one made
// as the study screen's save makes it.
#pragma once

#include "defchart/cli/session.h"

namespace defchart::cli {

// A new study of the part in memory, inside the caller's save: the next
// number of its study directory, today's date and blank comments. A Failure
// with the screens' message when the directory holds 999 studies.
int createStudy(Session& s);

// A Failure unless `study` is a study of the part in memory that is in use
// and has its study file.
void requireStoredStudy(Session& s, int study);

}  // namespace defchart::cli
