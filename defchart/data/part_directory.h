// Retrieving, saving and deleting parts: the part directory.
#pragma once

#include "defchart/data/part_check.h"
#include "defchart/state.h"

namespace defchart {

enum class PartListMode { Retrieve, Delete };

// F4 and F6 of the option menu.
void openPartList(Defchart& st, PartListMode mode);
// Part p and its latest study into memory; a part file too long to read is
// refused with its message and memory is left as it was.
void loadPart(Defchart& st, int p);
// Before a command writes the files of the part in memory: whether the part
// is valid; if not, the message is shown until F10 (the caller draws its
// screen again).
bool partWritable(Defchart& st);
// F5 of the option menu.
void savePart(Defchart& st);
void deletePart(Defchart& st, int p);

}  // namespace defchart
