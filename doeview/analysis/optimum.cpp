#include "doeview/analysis/optimum.h"

namespace doeview {}  // namespace doeview
