#include "doeview/analysis/value_template.h"

namespace doeview {}  // namespace doeview
