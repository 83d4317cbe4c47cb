/*
 * Connects a program to its console callbacks, its error handler and other program files, with the
 * Runtime object holding the state they share. Key input goes through the console's hooks, and the
 * two waits first end the print job unless an error handler is running. Failures go through
 * raiseError, whose returned action tells the caller whether to give up or try again. A hand-over
 * uses this in a loop: find the file, close the open files, suspend the console, exec, and on
 * failure resume the console and raise the error.
 */
#include "runtime/runtime.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "runtime/files.h"
#include "runtime/files_internal.h"
#include "runtime/path_lock.h"

namespace rt {

Runtime::Runtime() {
  screen.cells.fill(Cell{' ', 7, 0});
  programDirectory = runningProgramDirectory();
}

Runtime::~Runtime() { unlockPath(*this); }

void installErrorHandler(Runtime& rt, ErrorHandler handler) { rt.handler = std::move(handler); }

ErrorAction raiseError(Runtime& rt, int number) {
  if (!rt.handler) {
    std::fprintf(stderr, "run-time error %d at location %d\n", number, rt.location);
    throw EndProgram{2};
  }
  // The destructor lowers the count even when the handler leaves by an exception, so later waits
  // do not take a handler to be still running.
  struct Depth {
    int& n;
    explicit Depth(int& d) : n(d) { ++n; }
    ~Depth() { --n; }
  } depth(rt.handlerDepth);
  return rt.handler(rt, number, rt.location);
}

Key inkey(Runtime& rt) {
  if (rt.console.present) rt.console.present(rt);
  if (rt.console.keyWaiting && rt.console.keyWaiting(rt, 0)) return rt.console.takeKey(rt);
  return {};
}

Key keyTypedAhead(Runtime& rt) {
  if (rt.console.keyWaiting && rt.console.keyWaiting(rt, 0)) return rt.console.takeKey(rt);
  return {};
}

namespace {

// A wait for a key ends the print job, except while the handler waits.
void endJobAtWait(Runtime& rt) {
  if (rt.handlerDepth == 0) endPrintJob(rt);
}

}  // namespace

Key waitForKey(Runtime& rt) {
  endJobAtWait(rt);
  if (rt.console.present) rt.console.present(rt);
  // A negative timeout waits without limit; a false return only starts another wait, so takeKey
  // runs only once a key is there.
  while (!rt.console.keyWaiting(rt, -1)) {
  }
  return rt.console.takeKey(rt);
}

bool pause(Runtime& rt, int ms) {
  endJobAtWait(rt);
  if (rt.console.present) rt.console.present(rt);
  return rt.console.keyWaiting && rt.console.keyWaiting(rt, ms);
}

void showWhileWorking(Runtime& rt, bool renew) {
  if (rt.console.working) rt.console.working(rt, renew);
}

void setKeyboardState(Runtime& rt, std::uint8_t state) { rt.keyboardState = state; }

void setFunctionKeyText(Runtime& rt, int n, std::string_view text) {
  // Keys 1 to 10 map to indexes 0 to 9; other numbers are ignored.
  if (n >= 1 && n <= 10) rt.functionKeyTexts[static_cast<std::size_t>(n - 1)] = std::string(text);
}

void showKeyLine(Runtime& rt, bool visible) { rt.keyLineVisible = visible; }

std::string today(const Runtime& rt) {
  if (!rt.fixedDate.empty()) return rt.fixedDate;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[40];
  // tm_mon counts from 0 and tm_year from 1900: month 0, day 5, year 124 gives "01-05-2024".
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  return buf;
}

std::string runningProgramDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().string();
}

namespace {
bool isExecutableFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}
}  // namespace

std::string findProgramFile(const Runtime& rt, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  if (!rt.programDirectory.empty()) {
    auto p = std::filesystem::path(rt.programDirectory) / std::string(name);
    if (isExecutableFile(p)) return p.string();
  }
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string_view rest(path);
  while (!rest.empty()) {
    auto colon = rest.find(':');
    std::string_view dir = rest.substr(0, colon);
    // With "/usr/bin:/bin" the first pass takes "/usr/bin" and leaves "/bin"; the next finds no
    // colon, takes it all and empties rest, ending the loop.
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    if (dir.empty() || dir == ".") continue;  // never the current directory
    auto p = std::filesystem::path(std::string(dir)) / std::string(name);
    if (p.is_relative()) continue;
    if (isExecutableFile(p)) return p.string();
  }
  return {};
}

void startProgramFile(Runtime& rt, std::string_view name) {
  endPrintJob(rt);
  for (;;) {
    std::string path = findProgramFile(rt, name);
    if (path.empty()) {
      // Any action but Resume searches again, so a file put in place meanwhile is found.
      if (raiseError(rt, err::fileNotFound) == ErrorAction::Resume) return;
      continue;
    }
    if (!rt.console.exec) throw ProgramHandedOver{std::string(name), path};
    closeAllFiles(rt);
    if (rt.console.suspend) rt.console.suspend(rt);
    rt.console.exec(rt, path, std::string(name));  // returns only on failure, errno set
    // Read before resume runs, since its calls may overwrite errno.
    int e = errorNumberForErrno(errno);
    if (rt.console.resume) rt.console.resume(rt);
    if (raiseError(rt, e) == ErrorAction::Resume) return;
  }
}

}  // namespace rt
