#include "doeview/analysis/significance.h"

namespace doeview {}  // namespace doeview
