// The printer: the same items and templates as the screen. A carriage return
// (13) in the text ends the line (CR LF goes out) and resets the column; 12
// (form feed), 18 and the other control characters pass through and take no
// column; a line end is CR LF. Moving to a column before the current one
// ends the line first. There is no automatic line wrap.
//
// Destination: QC_PRINTER="raw:PATH" appends the byte stream to PATH (opened
// for each output step); without the setting the bytes are kept in memory
// only. Printer::bytes receives every byte in either case. A failing step
// (a missing directory, a device that is not there) raises its error for
// the handler; a retry sends exactly the bytes that did not get out.
//
// printScreen starts on a fresh line (CR LF first when the column is not 1):
// - text mode: the 25 rows of the text screen as code page 437 bytes, control
//   characters as blanks, trailing blanks of each row dropped, each row ended
//   by CR LF;
// - graphics mode: the framebuffer is saved as PATH-NNN.png beside the raw
//   file (NNN from 001, the next number whose file does not exist yet) and
//   the stream gets the line "[screen copy PATH-NNN.png]" CR LF; with
//   memory-only printing the line is "[screen copy ]" CR LF and no file is
//   written.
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
