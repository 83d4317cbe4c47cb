#include "defchart/data/category_amounts.h"
// stubs until written
namespace defchart {
void openCategoryAmountsScreen(Defchart&, long) {}
void loadCategoryAmounts(Defchart&) {}
bool validateCategoryAmounts(const Defchart&) { return false; }
void saveCategoryAmounts(Defchart&) {}
void drawCategoryPage(Defchart&) {}
}  // namespace defchart
