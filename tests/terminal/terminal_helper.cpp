// When the environment names a helper (QC_TERMINAL_HELPER), the test program
// does not run its tests but becomes a small program on the real terminal,
// run by the tests in tmux: it shows the keys it is given, a graphics
// screen or the screens' colours, ends in one of the ways a program can,
// writes past the file size limit, or ends with a print job open.
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/graphics.h"
#include "runtime/printer.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"
#include "runtime/terminal/terminal.h"

namespace {

// Row 1 "KEYS READY"; each key's name goes on row 3 onwards; "q" ends.
void showKeys(rt::Runtime& rt) {
  rt::color(rt, 7, 0);
  rt::cls(rt);
  rt::locate(rt, 1, 1);
  rt::print(rt, "KEYS READY");
  rt::locate(rt, 3, 1);
  for (;;) {
    rt::Key k = rt::waitForKey(rt);
    if (k == "q") return;
    rt::print(rt, rt::keyName(k));
  }
}

// A chart-like graphics screen: a label, a horizontal line through text row
// 13 and a vertical one through column 41; any key ends.
void showGraphics(rt::Runtime& rt) {
  rt::screenMode(rt, 2);
  rt::line(rt, 0, 100, 639, 100);
  rt::line(rt, 320, 0, 320, 199);
  rt::locate(rt, 1, 1);
  rt::print(rt, "CHART");
  rt::waitForKey(rt);
}

// The three colour pairs of the screens; any key ends.
void showColours(rt::Runtime& rt) {
  rt::color(rt, 7, 0);
  rt::cls(rt);
  rt::locate(rt, 1, 1);
  rt::color(rt, 15, 9);
  rt::print(rt, "TEXT");
  rt::color(rt, 10, 0);
  rt::print(rt, "FRAME");
  rt::color(rt, 15, 0);
  rt::print(rt, "TITLE");
  rt::waitForKey(rt);
}

// Shows a screen, waits for a key, then ends as named: "end3" ends with
// status 3, "fail" on an exception nobody catches.
void endAfterAKey(rt::Runtime& rt, std::string_view how) {
  rt::cls(rt);
  rt::print(rt, "WAITING");
  rt::waitForKey(rt);
  if (how == "end3") throw rt::EndProgram{3};
  throw std::runtime_error("something went wrong");
}

// Past the file size limit the shell set: a long line to the raw printer
// of QC_PRINTER and a long record to LIMIT.DAT. Shows the errors raised,
// each given up, and waits for a key.
void writePastTheSizeLimit(rt::Runtime& rt) {
  std::string numbers;
  rt::installErrorHandler(rt, [&](rt::Runtime&, int number, int) {
    numbers += " " + std::to_string(number);
    return rt::ErrorAction::Resume;
  });
  const std::string longText(4000, 'X');
  rt::lprintLine(rt, longText);
  rt::openRecordFile(rt, 1, "LIMIT.DAT", static_cast<int>(longText.size()));
  rt::writeRecord(rt, 1, 1, longText);
  rt::closeFile(rt, 1);
  rt::cls(rt);
  rt::print(rt, "ERRORS" + numbers + " WRITTEN");
  rt::waitForKey(rt);
}

// Prints a line after the last key wait, so the job is still open when the
// program ends.
void printLast(rt::Runtime& rt) {
  rt::cls(rt);
  rt::print(rt, "WAITING");
  rt::waitForKey(rt);
  rt::lprintLine(rt, "THE LAST LINE");
}

int runHelper(std::string_view name) {
  rt::Runtime rt;
  return rt::terminal::runProgram(rt, [&] {
    if (name == "keys") showKeys(rt);
    if (name == "graphics") showGraphics(rt);
    if (name == "colours") showColours(rt);
    if (name == "end3" || name == "fail") endAfterAKey(rt, name);
    if (name == "sizelimit") writePastTheSizeLimit(rt);
    if (name == "printlast") printLast(rt);
  });
}

[[maybe_unused]] const bool helperRan = [] {
  const char* name = std::getenv("QC_TERMINAL_HELPER");
  if (name == nullptr || *name == '\0') return false;
  std::exit(runHelper(name));
}();

}  // namespace
