// Sequential text files, record files and file names.
//
// Names are given DOS style: "\" and "/" both separate, the names of
// existing files and directories are matched without regard to case, and a
// drive-letter prefix ("C:") is dropped, so "C:\QC\PA-LIB" is "/QC/PA-LIB"
// and "C:QC" is "QC" below the current directory. A failure raises the
// numbered error of the handler (errorNumberForErrno); every operation
// carries out the failed step again on ErrorAction::Retry and gives up on
// Resume (reads then give blanks or an empty text). Handles are 1 to 255: an
// other number, or one that is not open, raises 52; a handle open in another
// mode raises 54. Files are opened close-on-exec.
#pragma once

#include <string>
#include <string_view>

namespace rt {

struct Runtime;

// The host path a DOS-style name stands for, resolved against the files
// that exist now. Returns an empty text for an empty name.
std::string hostPath(std::string_view dosName);

// Record files. Handles are small numbers chosen by the program; opening a
// handle that is open closes it first. Records count from 1 (record numbers
// outside 1 to 16777215 raise 63; a record length outside 1 to 32767 raises
// 5). A file that may only be read (a read-only file, a read-only file
// system) opens for reading; writing to it raises 70 until the protection is
// gone, when the retry opens it for writing.
void openRecordFile(Runtime& rt, int handle, std::string_view name, int recordLength);
// Record n; a record past the end or cut short reads as blanks beyond what
// the file holds.
std::string readRecord(Runtime& rt, int handle, long n);
// Writes record n (padded with blanks or cut to the record length); writing
// past the end extends the file, any gap before the record filled with
// blanks. A write that fails part-way cuts off what it added, so no partial
// record stays and the retry writes the record once.
void writeRecord(Runtime& rt, int handle, long n, std::string_view bytes);
// Writes records n, n + 1, ... at once, one record length of `bytes` each
// (the last padded with blanks), as one step that succeeds or fails whole:
// a run of records costs one write instead of one per record.
void writeRecords(Runtime& rt, int handle, long n, std::string_view bytes);
// Length of the open file in bytes.
long fileLength(Runtime& rt, int handle);
// Closes the handle, syncing a written file to the device (a failing sync
// is raised); a handle that is not open is left alone.
void closeFile(Runtime& rt, int handle);
// Closes every file on the way out: syncs without raising.
void closeAllFiles(Runtime& rt);

// Sequential text input: values separated by commas or line ends (CR LF or
// LF, or CR alone); an empty line is an empty value; a value in double
// quotes may hold commas and blanks and ends at the closing quote (or the
// line end); blanks around a value are dropped; the end-of-file character
// (26) ends the file wherever it stands. The whole file is read on opening.
void openInput(Runtime& rt, int handle, std::string_view name);
// Reads the next value; past the end raises error 62.
std::string inputValue(Runtime& rt, int handle);
bool atEndOfFile(Runtime& rt, int handle);

// Opens for writing: creates the file or empties it.
void openOutput(Runtime& rt, int handle, std::string_view name);
// Removes a file; a missing file raises error 53 (76 when its directory is
// missing), a file open in this program 55.
void deleteFile(Runtime& rt, std::string_view name);

// Whole files, for data handed between programs. fileExists tells whether
// the name stands for an existing file (no error is raised). readWholeFile
// gives every byte of the file (a missing file raises 53). replaceFile puts
// `bytes` in place of the file all at once: they go to a new file beside
// it, are synced and then renamed over the old one, so a failure at any step
// leaves the old file whole and the retry starts from the beginning.
bool fileExists(std::string_view name);
std::string readWholeFile(Runtime& rt, std::string_view name);
void replaceFile(Runtime& rt, std::string_view name, std::string_view bytes);

}  // namespace rt
