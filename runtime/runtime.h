// The run-time services: the one door of a program to the screen, keyboard,
// printer, files, graphics and other program files. A program owns one
// Runtime and passes it to every service.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/errors.h"
#include "runtime/file_faults.h"
#include "runtime/graphics.h"
#include "runtime/keys.h"
#include "runtime/path_lock.h"
#include "runtime/printer.h"
#include "runtime/save_journal.h"
#include "runtime/screen.h"

namespace rt {

struct OpenFile;  // files.cpp

// How the screen is shown and where keys come from: the terminal front end
// (runtime/terminal) or the headless console of tests (headless.h).
struct Console {
  // Shows the screen model (and framebuffer) as it is now.
  std::function<void(Runtime&)> present;
  // The program goes on to work that may take noticeable time: the screen
  // model as it is now is to be shown should the work not be over in a
  // moment (unless the screen is shown again before). Without `renew`, a
  // screen already waiting to be shown stays the one shown.
  std::function<void(Runtime&, bool renew)> working;
  // Waits up to timeoutMs (0: only look, negative: as long as it takes) until
  // a key is waiting; does not take it.
  std::function<bool(Runtime&, int timeoutMs)> keyWaiting;
  // Takes the waiting key.
  std::function<Key(Runtime&)> takeKey;
  // Gives the terminal back before the program hands over or ends, and takes
  // it again when a hand-over failed.
  std::function<void(Runtime&)> suspend;
  std::function<void(Runtime&)> resume;
  // Replaces the process by the program file (only the real console).
  std::function<void(Runtime&, const std::string& path, const std::string& name)> exec;
};

struct Runtime {
  Screen screen;
  Graphics graphics;
  Printer printer;
  Console console;

  ErrorHandler handler;
  int location = 0;      // location number of the step now running
  int handlerDepth = 0;  // handlers running (raiseError)

  std::map<int, std::unique_ptr<OpenFile>> files;
  SaveJournal journal;  // the save now running (save_journal.h)
  FileFaults faults;    // test seam: failing steps of the file services
  PathLock pathLock;    // the data directory this program holds (path_lock.h)

  std::uint8_t keyboardState = 0;  // lock and shift states, as the BIOS byte
  std::array<std::string, 10> functionKeyTexts{};
  bool keyLineVisible = true;

  std::string programDirectory;  // where the running program file lives
  std::string fixedDate;         // "mm-dd-yyyy" for tests; empty: the clock

  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
};

// Keys. Each shows the screen first; the waits also end the print job
// (outside the error handler).
Key inkey(Runtime& rt);  // the waiting key, or "" when none
// The key typed ahead, or "" when none, without showing the screen: for a
// screen that is drawn only when no key is waiting.
Key keyTypedAhead(Runtime& rt);
Key waitForKey(Runtime& rt);  // waits as long as it takes (sleeps in the kernel)
// Waits up to `ms` milliseconds, returning early when a key is waiting.
// Returns whether a key is waiting. Used for the counted pauses of the programs.
bool pause(Runtime& rt, int ms);

// Work that may take noticeable time follows (printing, a calculation, file
// work): what the program has written so far reaches the terminal should it
// last longer than a moment, and costs nothing when it is over at once.
// A program calls it after writing a message such as "Calculating Results";
// the printer and the saves call it without `renew` at every step, which
// keeps the screen of the step that began the work.
void showWhileWorking(Runtime& rt, bool renew = true);

void setKeyboardState(Runtime& rt, std::uint8_t state);
void setFunctionKeyText(Runtime& rt, int n, std::string_view text);
void showKeyLine(Runtime& rt, bool visible);

// Today's date as "mm-dd-yyyy".
std::string today(const Runtime& rt);

// Hands over to the program file `name`: the calling program ends and the
// other runs in its place. The name is looked up in the directory of the
// running program, then on PATH, never in the current directory. A failure
// raises its numbered error; returns only when the handler chose Resume.
void startProgramFile(Runtime& rt, std::string_view name);
// Where startProgramFile would find `name`; empty when nowhere.
std::string findProgramFile(const Runtime& rt, std::string_view name);

// The directory of the running executable (/proc/self/exe).
std::string runningProgramDirectory();

}  // namespace rt
