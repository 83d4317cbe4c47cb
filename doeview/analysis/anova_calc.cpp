#include "doeview/analysis/anova_calc.h"

namespace doeview {}  // namespace doeview
