/*
 * Shows one blocking message on a cleared screen and returns after a key, without bringing the old
 * screen back.
 */
#include "doeview/shell/messages.h"

#include "doeview/shell/input.h"
#include "runtime/format.h"
#include "runtime/screen.h"

namespace doeview {

namespace {
constexpr int firstRow = 10;
constexpr int leftColumn = 3;
constexpr int lineWidth = 76;
constexpr int maxLines = 8;
}  // namespace

void showProblem(Doeview& st, std::string_view problem, std::string_view prompt) {
  rt::Runtime& rt = st.rt;
  rt::color(rt, normalFg, normalBg);
  rt::cls(rt);
  int row = firstRow;
  for (const std::string& line : rt::wrapWords(problem, lineWidth, maxLines)) {
    rt::locate(rt, row++, leftColumn);
    rt::print(rt, line);
  }
  // The loop leaves row one below the text: two lines fill rows 10 and 11, so the prompt goes to
  // row 13.
  rt::locate(rt, row + 1, leftColumn);
  rt::print(rt, prompt.substr(0, static_cast<std::size_t>(lineWidth)));
  waitKey(st);
}

}  // namespace doeview
