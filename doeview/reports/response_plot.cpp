#include "doeview/reports/response_plot.h"

namespace doeview {

void runResponsePlots(Doeview&) {}

}  // namespace doeview
