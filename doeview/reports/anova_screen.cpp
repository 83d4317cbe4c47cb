#include "doeview/reports/anova_screen.h"

namespace doeview {

void runAnovaResults(Doeview&) {}

}  // namespace doeview
