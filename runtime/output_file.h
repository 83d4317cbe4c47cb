// What a command-line tool writes: standard output, or a file that is put in
// place whole once the command has succeeded (written beside it first as
// NAME.partial, synced, then renamed over NAME), so a failed or refused run
// never leaves half a file under the name asked for.
#pragma once

#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

namespace rt {

struct OutputFile {
  OutputFile() = default;
  ~OutputFile();  // an output not finished is removed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::string path;  // empty: standard output
  std::string partial;
  std::ofstream file;
  std::ostream* stream = nullptr;
};

// Opens the output: "" or "-" is standard output. False with `problem`
// (what went wrong, without the file's name) when the file cannot be made.
bool openOutputFile(OutputFile& out, const std::string& path, std::string& problem);
// Flushes and, for a file, syncs and renames it into place. False with
// `problem` when that does not succeed (a full disk, say).
bool finishOutputFile(OutputFile& out, std::string& problem);
// The whole of `bytes` to `path` as above.
bool writeOutputFile(const std::string& path, std::string_view bytes, std::string& problem);
// An output's name for a message: its path, or "standard output" for "" and "-".
std::string outputName(const std::string& path);

}  // namespace rt
