// The printer: the same items and templates as the screen. A carriage return
// (13) in the text ends the line and resets the column; 12 and 18 pass
// through; a line end is CR LF.
//
// Destination: QC_PRINTER="raw:PATH" appends the byte stream to PATH; a
// screen copy is written as PATH-NNN.png beside it and marked in the stream
// by the line "[screen copy PATH-NNN.png]" followed by CR LF. Without a
// setting, the bytes are kept in memory only (Printer::bytes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/format.h"

namespace rt {

struct Runtime;

struct Printer {
  std::string destination;  // host path of the raw stream, empty: memory only
  std::string bytes;        // everything sent, for tests and for memory-only use
  int column = 1;
  int screenCopies = 0;
};

// Reads QC_PRINTER into the printer settings.
void configurePrinter(Runtime& rt);

void lprint(Runtime& rt, std::string_view text);
void lprintLine(Runtime& rt, std::string_view text = {});
void lprintNumber(Runtime& rt, double value);
void lprintUsing(Runtime& rt, std::string_view tmpl, const std::vector<Item>& items);
void lprintTab(Runtime& rt, int column);
void lprintSpaces(Runtime& rt, int count);
// Copies the whole screen, text or graphics, to the printer.
void printScreen(Runtime& rt);

}  // namespace rt
