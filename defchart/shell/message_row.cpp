// Row-25 notices that wait for F10 or Esc.
#include "defchart/shell/message_row.h"

#include <string>

#include "defchart/shell/prompts.h"
#include "runtime/files.h"

namespace defchart {

CoveredRow coverMessageRow(const rt::Runtime& rt) {
  CoveredRow covered;
  // The array counts from 0, screen columns from 1.
  for (std::size_t i = 0; i < messageWidth; ++i)
    covered.cells[i] = rt.screen.at(rt::ui::messageRow, static_cast<int>(i) + 1);
  covered.row = rt.screen.row;
  covered.col = rt.screen.col;
  covered.fg = rt.screen.fg;
  covered.bg = rt.screen.bg;
  return covered;
}

void giveBackMessageRow(rt::Runtime& rt, const CoveredRow& covered) {
  rt::locate(rt, rt::ui::messageRow, 1);
  // One locate is enough, since each print moves the cursor on a column; every cell brings its own
  // colours.
  for (const rt::Cell& cell : covered.cells) {
    rt::color(rt, cell.fg, cell.bg);
    rt::print(rt, std::string(1, static_cast<char>(cell.ch)));
  }
  // Must follow the loop, which leaves the last cell's colours and a moved cursor behind.
  rt::color(rt, covered.fg, covered.bg);
  rt::locate(rt, covered.row, covered.col);
}

void showOnMessageRow(Defchart& st, std::string_view text) { rt::ui::writeMessageLine(st.rt, text); }

void waitForF10OrEnd(Defchart& st, int endStatus) {
  for (;;) {
    const rt::Key key = waitKey(st);
    if (key == rt::keys::f10) return;
    if (key == rt::keys::esc) {
      // Done before the throw, because a caller's code after the wait, such as giveBackMessageRow,
      // is then skipped.
      rt::closeAllFiles(st.rt);
      rt::cls(st.rt);
      throw rt::EndProgram{endStatus};
    }
  }
}

}  // namespace defchart
