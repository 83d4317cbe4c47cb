#include "defchart/data/study_directory.h"
// stubs until written
namespace defchart {
void loadStudy(Defchart&, int) {}
void saveStudy(Defchart&) {}
void clearStudy(Defchart&) {}
}  // namespace defchart
