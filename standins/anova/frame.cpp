/*
 * Draws the program's common frame and, inside it, a full-screen message that stays until a key is
 * pressed.
 */
#include "standins/anova/frame.h"

#include <string>

#include "runtime/cp437.h"
#include "runtime/format.h"
#include "runtime/screen.h"
#include "standins/common/standin_frame.h"

namespace anova {

void drawFrame(rt::Runtime& rt) {
  rt::showCursor(rt, false);
  standins::drawStandinFrame(rt, "QUALITY CONTROL PACKAGE                  DESIGN OF EXPERIMENTS");
}

// The row returned lets a caller continue below the text: three lines from row 7 give 10, and no
// lines give the starting row back.
int printWrapped(rt::Runtime& rt, int row, int column, int width, std::string_view text) {
  const int lines = static_cast<int>(text.size()) + 1;  // as many as the text needs
  for (const std::string& line : rt::wrapWords(text, width, lines)) rt::printAt(rt, row++, column, line);
  return row;
}

void showProblem(Anova& st, std::string_view problem) {
  rt::Runtime& rt = st.rt;
  drawFrame(rt);
  rt::locate(rt, 5, 9);
  rt::print(rt, "The experiment cannot be handed to the report program:");
  // Limits the problem to 910 characters, 13 full lines of 70.
  printWrapped(rt, 7, 9, 70, problem.substr(0, 70 * 13));
  rt::locate(rt, 23, 2);
  rt::print(rt, "Press any key to go back ");
  rt::locate(rt, 23, 27, false);
  rt::waitForKey(rt);
}

}  // namespace anova
