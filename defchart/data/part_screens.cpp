#include "defchart/data/part_screens.h"
// stubs until written
namespace defchart {
void runPartScreens(Defchart&) {}
void drawPartPage(Defchart&) {}
}  // namespace defchart
