// A save journal in the data directory that the program will not follow:
// the row-25 wait until the user has moved it away.
#pragma once

#include <string>

#include "defchart/state.h"
#include "runtime/save_journal.h"

namespace defchart {

// Names the journal and what is wrong with it on row 25 and waits: F10
// looks at the journal again (Retry), Esc ends the program; other keys are
// ignored. Row 25 comes back as it was after F10.
rt::ErrorAction journalRefused(Defchart& st, const rt::JournalRefusal& refusal);

// The row-25 text, at most 79 columns: a path too long for it shows its end
// after "...".
std::string journalRefusedText(const rt::JournalRefusal& refusal);

}  // namespace defchart
