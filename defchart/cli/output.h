// Where a command's output goes (runtime/output_file.h), with a step that
// does not succeed as the command's Failure.
#pragma once

#include <string>

#include "runtime/output_file.h"

namespace defchart::cli {

using Output = rt::OutputFile;

// Opens the output: "" or "-" is standard output. A Failure when the file
// cannot be made.
void openOutput(Output& out, const std::string& path);
// Flushes and, for a file, syncs and renames it into place. A Failure when
// that does not succeed (a full disk, say).
void finishOutput(Output& out);

}  // namespace defchart::cli
