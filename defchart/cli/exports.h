// Export of a study as CSV and of a whole part as JSON, streamed: one
// sample in memory at a time.
#pragma once

#include <ostream>

#include "defchart/cli/session.h"

namespace defchart::cli {

// The part must be loaded (loadStoredPart). One row per sample of `study`:
// sample, deleted, date, size, defective and the amounts of the used
// categories, texts without their padding, in UTF-8.
void exportStudyCsv(Session& s, int study, std::ostream& out);

// The whole part, or only study `study` when it is not 0: every field the
// record files hold (see docs/EXCHANGE.md).
void exportPartJson(Session& s, int study, std::ostream& out);

}  // namespace defchart::cli
