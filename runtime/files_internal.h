// The open-file table entry, shared by the file services and the runtime.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace rt {

// Record numbers and lengths as the record services of the programs count them.
inline constexpr long maxRecordNumber = 16777215;
inline constexpr int maxRecordLength = 32767;
// No record file can be longer.
inline constexpr long long largestRecordFile = static_cast<long long>(maxRecordNumber) * maxRecordLength;

struct OpenFile {
  enum class Mode { Record, Input, Output };
  Mode mode = Mode::Record;
  int fd = -1;
  std::string hostPath;
  int recordLength = 0;
  bool regular = false;      // a regular file (not a device): can be synced and cut back
  bool readOnly = false;     // opened for reading only: writing raises error 70
  bool written = false;      // flushed to the device on close
  std::string inputText;     // whole text of a sequential input file
  std::size_t inputPos = 0;  // next character to read
  ~OpenFile();               // closes the descriptor (without syncing)
};

// The handler's number for a failure `errnoValue` of an operation on
// `hostPath`: a missing file is 53, a missing directory of the path 76.
int errorNumberForPath(int errnoValue, const std::string& hostPath);

// Writes all of `size` bytes at `offset`; returns 0 or the errno value.
int writeAllAt(int fd, const char* data, std::size_t size, off_t offset);

}  // namespace rt

namespace rt {

struct Runtime;

// A step of the file services that changes the disk: counts it and gives
// the errno value the test seam fails it with (0: carry it out).
int stepBefore(Runtime& rt);
// After the step succeeded.
void stepAfter(Runtime& rt);

// The save journal's notes (save_journal.cpp); outside a save they do
// nothing. Each returns 0 or the handler's error number; the change may go
// ahead only after 0.
// Before bytes [offset, offset + length) of the open file are written.
int noteBeforeWrite(Runtime& rt, const OpenFile& file, long long offset, std::size_t length);
// Before the file at hostPath is created.
int noteBeforeCreate(Runtime& rt, const std::string& hostPath);
// Removes the file at hostPath: outside a save at once; in a save it is put
// aside until the commit. Returns 0 or the handler's error number.
int removeFileForSave(Runtime& rt, const std::string& hostPath);

}  // namespace rt
