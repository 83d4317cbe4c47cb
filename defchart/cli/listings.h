// The part directory and a part's study directory as a text table or JSON.
#pragma once

#include <ostream>

#include "defchart/cli/session.h"

namespace defchart::cli {

enum class ListFormat { Text, Json };

void listParts(Session& s, ListFormat format, std::ostream& out);
// The part must be loaded (loadStoredPart).
void listStudies(Session& s, ListFormat format, std::ostream& out);

}  // namespace defchart::cli
