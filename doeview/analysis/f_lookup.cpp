#include "doeview/analysis/f_lookup.h"

namespace doeview {}  // namespace doeview
