#include "doeview/reports/averages_screen.h"

namespace doeview {

void runTableOfAverages(Doeview&) {}

}  // namespace doeview
