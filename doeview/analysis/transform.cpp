#include "doeview/analysis/transform.h"

namespace doeview {}  // namespace doeview
