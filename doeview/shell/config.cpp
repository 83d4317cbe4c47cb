#include "doeview/shell/config.h"

#include "runtime/files.h"

namespace doeview {

void readReportConfig(Doeview& st) {
  rt::openInput(st.rt, configHandle, configFileName);
  st.config.reportTitle = rt::inputValue(st.rt, configHandle);
  st.config.displayType = rt::inputValue(st.rt, configHandle);
  rt::closeFile(st.rt, configHandle);
}

int chooseGraphicsMode(const std::string& displayType, int charWidth, int charHeight) {
  if (displayType == "C") return 2;
  if (displayType == "H") return 3;
  return charWidth == 8 && charHeight == 8 ? 2 : 3;
}

}  // namespace doeview
