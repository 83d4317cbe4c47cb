#include "doeview/shell/startup.h"

namespace doeview {

void startProgram(Doeview&) {}

}  // namespace doeview
