/*
 * Blanks and writes the message row by printing at fixed positions, without setting colours.
 */
#include "runtime/ui/message_line.h"

#include <string>

#include "runtime/ui/text.h"

namespace rt::ui {

void blankMessageLine(Runtime& rt, int width) {
  printAt(rt, messageRow, 1, std::string(static_cast<std::size_t>(width), ' '));
}

void clearMessageLine(Runtime& rt) {
  blankMessageLine(rt);
  locate(rt, messageRow, 1);
}

void writeMessageLine(Runtime& rt, std::string_view text) { printAt(rt, messageRow, 1, fitted(text, messageWidth)); }

void showNotice(Runtime& rt, std::string_view text) {
  locate(rt, messageRow, 1, false);
  // No position is passed here, so the locate before it decides where the blanks start.
  spaces(rt, Screen::cols);
  printAt(rt, messageRow, 2, text);
}

}  // namespace rt::ui
