// The output of a command: standard output or a file put in place whole.
#include "runtime/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace rt {

OutputFile::~OutputFile() {
  // A non-empty partial means the file was opened but not renamed into place; standard output
  // never sets it.
  if (!partial.empty()) {
    file.close();
    std::remove(partial.c_str());
  }
}

bool openOutputFile(OutputFile& out, const std::string& path, std::string& problem) {
  if (path.empty() || path == "-") {
    out.stream = &std::cout;
    return true;
  }
  out.path = path;
  out.partial = path + ".partial";
  out.file.open(out.partial, std::ios::binary | std::ios::trunc);
  if (!out.file) {
    problem = std::string("cannot write: ") + std::strerror(errno);
    // Nothing was opened, so the destructor must not remove a file of that name.
    out.partial.clear();
    return false;
  }
  out.stream = &out.file;
  return true;
}

bool finishOutputFile(OutputFile& out, std::string& problem) {
  if (out.path.empty()) {
    std::cout.flush();
    if (!std::cout) problem = "write failed";
    return static_cast<bool>(std::cout);
  }
  // Empties the stream's buffer first, as fsync only covers bytes the kernel already has.
  out.file.flush();
  const bool written = static_cast<bool>(out.file);
  out.file.close();
  if (!written) {
    problem = "write failed (disk full?)";
    return false;
  }
  // The file is opened again to get a descriptor; fsync acts on the file, not on one descriptor.
  const int fd = ::open(out.partial.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  // Syncing before the rename keeps the name from pointing at data not yet on disk. On failure
  // partial stays set, and the destructor removes the file.
  if (!synced || std::rename(out.partial.c_str(), out.path.c_str()) != 0) {
    problem = std::string("cannot put in place: ") + std::strerror(errno);
    return false;
  }
  out.partial.clear();
  return true;
}

std::string outputName(const std::string& path) { return path.empty() || path == "-" ? "standard output" : path; }

bool writeOutputFile(const std::string& path, std::string_view bytes, std::string& problem) {
  OutputFile out;
  if (!openOutputFile(out, path, problem)) return false;
  // A failed write stays in the stream's state, where finishOutputFile finds it.
  out.stream->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return finishOutputFile(out, problem);
}

}  // namespace rt
