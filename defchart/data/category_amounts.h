// Category amounts per sample.
#pragma once

#include "defchart/state.h"

namespace defchart {

// F1 on the samples screen for stored sample s; returns on a valid F5 or Esc.
void openCategoryAmountsScreen(Defchart& st, long s);
void loadCategoryAmounts(Defchart& st);
bool validateCategoryAmounts(const Defchart& st);
void saveCategoryAmounts(Defchart& st);
void drawCategoryPage(Defchart& st);

}  // namespace defchart
