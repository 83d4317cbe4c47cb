// Notices on row 25 that wait for F10 or Esc, over whatever the screen has
// there, which comes back cell for cell once the wait is over.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "defchart/state.h"
#include "runtime/screen.h"
#include "runtime/ui/message_line.h"

namespace defchart {

inline constexpr std::size_t messageWidth = static_cast<std::size_t>(rt::ui::messageWidth);

// What a notice covers: the cells of row 25 under it, the cursor and the
// colours.
struct CoveredRow {
  std::array<rt::Cell, messageWidth> cells{};
  int row = 1;
  int col = 1;
  int fg = 7;
  int bg = 0;
};

CoveredRow coverMessageRow(const rt::Runtime& rt);
void giveBackMessageRow(rt::Runtime& rt, const CoveredRow& covered);

// Writes `text` on row 25, blanks after it to the message width.
void showOnMessageRow(Defchart& st, std::string_view text);

// Waits for F10 (returns) or Esc (closes the files, clears the screen and
// ends the program with `endStatus`); other keys are ignored.
void waitForF10OrEnd(Defchart& st, int endStatus);

}  // namespace defchart
