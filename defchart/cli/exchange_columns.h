// The columns of a study's CSV: sample, deleted, date, size, defective, then
// one column per used category, named by the category's name.
#pragma once

#include <string>
#include <vector>

#include "defchart/state.h"

namespace defchart::cli {

inline const std::vector<std::string> sampleColumns{"sample", "deleted", "date", "size", "defective"};

// The header of category c (1 to the used count) of the part in memory: its
// name without padding, or "category c" when the name is blank, is one of
// the sample columns or is shared with an earlier category (letter case
// aside), so that every header names one column.
std::vector<std::string> categoryColumns(const Defchart& st);

// The text in lower case (ASCII letters only), for matching headers.
std::string lowerCase(std::string text);

}  // namespace defchart::cli
