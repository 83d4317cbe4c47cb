// What the reports menu and the two chart selection screens share.
#include "defchart/charts/selection_common.h"

#include "defchart/shell/frame.h"
#include "runtime/format.h"
#include "runtime/graphics.h"

namespace defchart {

bool partHasCategories(const Defchart& st) { return rt::val(st.categoryNames[0]) > 0; }

void returnFromChart(Defchart& st) {
  rt::screenMode(st.rt, 0);
  st.graphicsActive = 0;
  drawFrame(st, screen::chartSelection, st.page, 0);
  showModeWord(st, mode::date);
  drawPartHeader(st, 17);
}

}  // namespace defchart
