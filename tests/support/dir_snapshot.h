// The files of a directory with their bytes, to compare a data directory
// with how it was before a command or after the finished command; and a
// child process that stops the way a killed program would.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace qc::testing {

using DirSnapshot = std::map<std::string, std::string>;

// Every regular file of `dir` (hidden ones too) and its bytes.
inline DirSnapshot snapshot(const std::filesystem::path& dir) {
  DirSnapshot files;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::ifstream in(it->path(), std::ios::binary);
    files[it->path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// A short account of how two snapshots differ, for failure messages.
inline std::string difference(const DirSnapshot& expected, const DirSnapshot& actual) {
  std::ostringstream out;
  for (const auto& [name, bytes] : expected) {
    auto it = actual.find(name);
    if (it == actual.end())
      out << " missing " << name << ";";
    else if (it->second != bytes)
      out << " " << name << " differs (" << bytes.size() << " bytes expected, " << it->second.size() << ");";
  }
  for (const auto& [name, bytes] : actual)
    if (!expected.count(name)) out << " extra " << name << " (" << bytes.size() << " bytes);";
  return out.str();
}

// Exit status of a child stopped on purpose in the middle of its work.
inline constexpr int stoppedStatus = 99;

// Runs `body` in a child process and returns its exit status (or 128 plus
// the signal that ended it). The child ends with 0 when body returns; body
// calls stopHere() to end it on the spot, with nothing flushed or undone.
inline int runInChild(const std::function<void()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

[[noreturn]] inline void stopHere() { ::_exit(stoppedStatus); }

}  // namespace qc::testing
