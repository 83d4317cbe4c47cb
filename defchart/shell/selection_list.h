// The numbered lists the part and study directories are chosen from: ten
// entries a page on rows 5 to 14, a selection field, PgUp to the first page,
// PgDn to the next (after the last, the first).
#pragma once

#include <functional>
#include <string_view>

#include "defchart/state.h"

namespace defchart {

// Writes entry k (its number already written at column 2) on its row.
using ShowEntry = std::function<void(int row, long k)>;

// The entry number a selection stands for: its value v with 0 < v <= count,
// rounded halves to even to at least 1; 0 when it is not taken.
long selectedEntry(std::string_view text, long count);

// Runs the list of `count` entries with the selection field at (fieldRow,
// 20), `fieldWidth` wide. Returns the entry chosen, or 0 after Esc.
long runSelectionList(Defchart& st, long count, int fieldRow, int fieldWidth, const ShowEntry& showEntry);

}  // namespace defchart
