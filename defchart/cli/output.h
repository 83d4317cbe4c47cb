// Where a command's output goes: standard output, or a file that is put in
// place whole once the command has succeeded (written beside it first), so a
// failed export never leaves half a file under the name asked for.
#pragma once

#include <fstream>
#include <ostream>
#include <string>

namespace defchart::cli {

struct Output {
  Output() = default;
  ~Output();  // an output not finished is removed
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  std::string path;  // empty: standard output
  std::string partial;
  std::ofstream file;
  std::ostream* stream = nullptr;
};

// Opens the output: "" or "-" is standard output. A Failure when the file
// cannot be made.
void openOutput(Output& out, const std::string& path);
// Flushes and, for a file, syncs and renames it into place. A Failure when
// that does not succeed (a full disk, say).
void finishOutput(Output& out);

}  // namespace defchart::cli
