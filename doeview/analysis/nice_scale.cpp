#include "doeview/analysis/nice_scale.h"

namespace doeview {}  // namespace doeview
