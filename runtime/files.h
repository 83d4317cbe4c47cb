// Sequential text files, record files and file names.
//
// Names are given DOS style: "\" and "/" both separate, the names of
// existing files and directories are matched without regard to case, and a
// drive-letter prefix ("C:") is dropped, so "C:\QC\PA-LIB" is "/QC/PA-LIB"
// and "C:QC" is "QC" below the current directory. A failure raises the
// numbered error of the handler; every operation retries on ErrorAction::Retry.
#pragma once

#include <string>
#include <string_view>

namespace rt {

struct Runtime;

// The host path a DOS-style name stands for, resolved against the files
// that exist now. Returns an empty text for an empty name.
std::string hostPath(std::string_view dosName);

// Record files. Handles are small numbers chosen by the program; opening a
// handle that is open closes it first. Records count from 1.
void openRecordFile(Runtime& rt, int handle, std::string_view name, int recordLength);
// Record n; a record past the end or cut short reads as blanks beyond what
// the file holds.
std::string readRecord(Runtime& rt, int handle, long n);
// Writes record n (padded with blanks or cut to the record length); writing
// past the end extends the file. A failed write leaves the file as it was.
void writeRecord(Runtime& rt, int handle, long n, std::string_view bytes);
// Length of the open file in bytes.
long fileLength(Runtime& rt, int handle);
void closeFile(Runtime& rt, int handle);
void closeAllFiles(Runtime& rt);

// Sequential text input: values separated by commas or line ends (CR LF or
// LF); a value in double quotes may hold commas; blanks around a value are
// dropped; a trailing end-of-file character (26) ends the file.
void openInput(Runtime& rt, int handle, std::string_view name);
// Reads the next value; past the end raises error 62.
std::string inputValue(Runtime& rt, int handle);
bool atEndOfFile(Runtime& rt, int handle);

// Opens for writing: creates the file or empties it.
void openOutput(Runtime& rt, int handle, std::string_view name);
// Removes a file; a missing file raises error 53.
void deleteFile(Runtime& rt, std::string_view name);

}  // namespace rt
