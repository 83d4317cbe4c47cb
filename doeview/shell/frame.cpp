#include "doeview/shell/frame.h"

#include <string>

#include "runtime/screen.h"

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
  rt::color(rt, normalFg, normalBg);
  rt::cls(rt);
  rt::color(rt, frameFg, frameBg);
  rt::printAt(rt, 25, 1, std::string(80, ' '));
  const std::string bar(78, '\xCD');
  rt::printAt(rt, 1, 1, "\xC9" + bar + "\xBB");
  rt::printAt(rt, 24, 1, "\xC8" + bar);
  for (int row = 2; row <= 23; ++row) {
    rt::printAt(rt, row, 1, "\xBA");
    rt::printAt(rt, row, 80, "\xBA");
  }
  rt::printAt(rt, 3, 1, "\xCC" + bar + "\xB9");
  rt::printAt(rt, 21, 1, "\xCC" + bar + "\xB9");
  if (screenId == screen::optimalCombination)
    for (int row = 4; row <= 20; ++row) rt::printAt(rt, row, 52, "\xBA");
  rt::printAt(rt, 2, 2, std::string(78, ' '));
  rt::color(rt, titleFg, titleBg);
  rt::printAt(rt, 2, 15, title(screenId));
  // The experiment ID stays inside the frame (columns 59 to 79).
  rt::printAt(rt, 2, 55, "ID: " + st.block.header(headerText::experimentId).substr(0, 21));
  rt::newline(rt);
  rt::color(rt, normalFg, normalBg);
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
