// The open-file table entry, shared by the file services and the runtime.
#pragma once

#include <string>

namespace rt {

struct OpenFile {
  enum class Mode { Record, Input, Output };
  Mode mode = Mode::Record;
  int fd = -1;
  std::string hostPath;
  int recordLength = 0;
  bool written = false;      // flushed to the device on close
  std::string inputText;     // whole text of a sequential input file
  std::size_t inputPos = 0;  // next character to read
  ~OpenFile();
};

}  // namespace rt
