// Where a command's output goes: standard output, or a file put in place
// whole (written beside it first), so a failed run never leaves half a file
// under the name asked for.
#pragma once

#include <string>
#include <string_view>

namespace anova::cli {

// Writes `bytes` to the file `path`, or to standard output for "" or "-".
// A Failure naming the file when it cannot be written or put in place.
void writeOutput(const std::string& path, std::string_view bytes);

}  // namespace anova::cli
