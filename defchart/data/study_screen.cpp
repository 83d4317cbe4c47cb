#include "defchart/data/study_screen.h"
// stubs until written
namespace defchart {
void openStudyScreen(Defchart&) {}
void deleteStudy(Defchart&) {}
}  // namespace defchart
