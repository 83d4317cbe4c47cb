#include "defchart/data/part_directory.h"
// stubs until written
namespace defchart {
void openPartList(Defchart&, PartListMode) {}
void loadPart(Defchart&, int) {}
bool validatePart(const Defchart&) { return false; }
void showInvalidPart(Defchart&) {}
void savePart(Defchart&) {}
void deletePart(Defchart&, int) {}
}  // namespace defchart
