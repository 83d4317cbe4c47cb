// The open-file table entry, shared by the file services and the runtime.
#pragma once

#include <cstddef>
#include <string>

namespace rt {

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

}  // namespace rt
