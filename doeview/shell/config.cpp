/*
 * Loads the report settings into the state and, separately, turns a display type or fallback cell
 * size into a plot mode.
 */
#include "doeview/shell/config.h"

#include "runtime/files.h"
#include "runtime/ui/display_type.h"

namespace doeview {

void readReportConfig(Doeview& st) {
  rt::openInput(st.rt, configHandle, configFileName);
  st.config.reportTitle = rt::inputValue(st.rt, configHandle);
  st.config.displayType = rt::inputValue(st.rt, configHandle);
  rt::closeFile(st.rt, configHandle);
}

int chooseGraphicsMode(const std::string& displayType, int charWidth, int charHeight) {
  // The passed cell counts only when the display type has none: an unknown type with 9 by 14 gives
  // 3.
  const rt::ui::CellSize cell = rt::ui::cellSizeOf(displayType).value_or(rt::ui::CellSize{charWidth, charHeight});
  return cell.width == rt::ui::colourCell.width && cell.height == rt::ui::colourCell.height ? 2 : 3;
}

}  // namespace doeview
