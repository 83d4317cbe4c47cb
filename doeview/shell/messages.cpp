#include "doeview/shell/messages.h"

#include "doeview/shell/input.h"
#include "runtime/screen.h"

namespace doeview {

namespace {
constexpr int firstRow = 10;
constexpr int leftColumn = 3;
constexpr int lineWidth = 76;
constexpr int maxLines = 8;
}  // namespace

std::vector<std::string> wrapText(std::string_view text, int width, int lines) {
  std::vector<std::string> out;
  const auto w = static_cast<std::size_t>(width);
  std::size_t i = 0;
  while (static_cast<int>(out.size()) < lines) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::size_t rest = text.size() - i;
    if (rest <= w) {
      out.emplace_back(text.substr(i));
      break;
    }
    // Break at the last blank that keeps the line within the width.
    std::size_t cut = text.rfind(' ', i + w);
    if (cut == std::string_view::npos || cut <= i) cut = i + w;
    std::string_view piece = text.substr(i, cut - i);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    out.emplace_back(piece);
    i = cut;
  }
  return out;
}

void showProblem(Doeview& st, std::string_view problem, std::string_view prompt) {
  rt::Runtime& rt = st.rt;
  rt::color(rt, normalFg, normalBg);
  rt::cls(rt);
  int row = firstRow;
  for (const std::string& line : wrapText(problem, lineWidth, maxLines)) {
    rt::locate(rt, row++, leftColumn);
    rt::print(rt, line);
  }
  rt::locate(rt, row + 1, leftColumn);
  rt::print(rt, prompt.substr(0, static_cast<std::size_t>(lineWidth)));
  waitKey(st);
}

}  // namespace doeview
