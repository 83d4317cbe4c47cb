#include "doeview/shell/frame.h"

#include <string>

#include "runtime/screen.h"
#include "runtime/ui/box.h"
#include "runtime/ui/frame.h"
#include "runtime/ui/palette.h"

namespace doeview {
namespace {

const char* title(int screenId) {
  switch (screenId) {
    case screen::criteria: return "ANOVA - CRITERIA SELECTION";
    case screen::reportSelection: return "ANOVA - REPORT SELECTION";
    case screen::tableOfAverages: return "TABLE OF AVERAGES";
    case screen::anovaResults: return "ANALYSIS OF VARIANCE (ANOVA)";
    case screen::optimalCombination: return "OPTIMAL COMBINATION";
    default: return "";
  }
}

}  // namespace

void drawFrame(Doeview& st, int screenId) {
  rt::Runtime& rt = st.rt;
  st.screenId = screenId;
  // The legend rows below a separator at row 21; the box is open at its
  // bottom right corner.
  static constexpr int separators[] = {3, 21};
  rt::ui::drawFrame(rt, {.separatorRows = separators, .bottomRightCorner = false});
  // The optimal combination's two columns.
  if (screenId == screen::optimalCombination)
    for (int row = 4; row <= 20; ++row) rt::printAt(rt, row, 52, std::string(1, rt::ui::box::vertical));
  rt::ui::writeTitle(rt, 15, title(screenId));
  // The experiment ID stays inside the frame (columns 59 to 79).
  rt::printAt(rt, rt::ui::titleRow, 55, "ID: " + st.block.header(headerText::experimentId).substr(0, 21));
  rt::newline(rt);
  rt::ui::useColours(rt, rt::ui::textColours);
  if (screenId == screen::criteria || screenId == screen::reportSelection) {
    rt::printAt(rt, 22, 15, "<Esc> Exit");
  } else if (screenId == screen::tableOfAverages || screenId == screen::optimalCombination) {
    rt::printAt(rt, 22, 15, "<PgUp> List Prev.");
    rt::printAt(rt, 22, 50, "<F10> Hardcopy");
    rt::printAt(rt, 23, 15, "<PgDn> List Next");
    rt::printAt(rt, 23, 50, "<Esc> Exit");
  }
}

}  // namespace doeview
