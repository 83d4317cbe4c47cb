/*
 * Finds the experiment files of the working directory and lets the user pick one from a scrolling
 * list. One function collects and sorts the names; the other takes such a list and loops: move the
 * window, redraw the whole screen, wait for a key. The index it returns counts in the list passed
 * in, so the caller looks the name up in that same list.
 */
#include "standins/anova/experiment_list.h"

#include <algorithm>
#include <filesystem>

#include "runtime/screen.h"
#include "runtime/ui/palette.h"
#include "runtime/ui/text.h"
#include "standins/anova/frame.h"

namespace anova {
namespace {

constexpr int firstRow = 9;
constexpr int visibleRows = 12;
constexpr std::size_t nameWidth = 40;

void drawList(rt::Runtime& rt, const std::vector<std::string>& names, std::size_t top, std::size_t selected) {
  drawFrame(rt);
  rt::locate(rt, 6, 9);
  rt::print(rt, "Select an Experiment File");
  rt::locate(rt, 7, 9);
  rt::print(rt, "-------------------------");
  if (names.empty()) {
    rt::locate(rt, firstRow, 11);
    rt::print(rt, "No experiment files (*.EXP) in this directory.");
    rt::locate(rt, 23, 2);
    rt::print(rt, "<Esc>  Exit ");
    rt::locate(rt, 23, 14, false);
    return;
  }
  for (std::size_t i = top; i < names.size() && i < top + visibleRows; ++i) {
    const std::string name = rt::ui::fitted(names[i], nameWidth);
    if (i == selected) rt::ui::useColours(rt, rt::ui::titleColours);
    rt::locate(rt, firstRow + static_cast<int>(i - top), 10);
    rt::print(rt, " " + name + " ");
    rt::ui::useColours(rt, rt::ui::textColours);
  }
  if (names.size() > static_cast<std::size_t>(visibleRows)) {
    rt::locate(rt, firstRow + visibleRows + 1, 11);
    std::size_t last = std::min(names.size(), top + visibleRows);
    rt::print(
        rt, "Files " + std::to_string(top + 1) + " to " + std::to_string(last) + " of " + std::to_string(names.size()));
  }
  rt::locate(rt, 23, 2);
  rt::print(rt, "<Up>/<Down> Select     <Enter> Start the Report Program     <Esc>  Exit ");
  rt::locate(rt, firstRow + static_cast<int>(selected - top), 11, false);
}

}  // namespace

std::vector<std::string> experimentFileNames() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  // A directory error ends the loop through ec instead of throwing, and the names found so far are
  // still returned.
  for (fs::directory_iterator it(fs::path("."), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    std::string name = it->path().filename().string();
    // The length test leaves out a file named just .EXP.
    if (name.size() > 4 && rt::ui::upperCased(name.substr(name.size() - 4)) == ".EXP") names.push_back(name);
  }
  // Names that differ only in case are ordered by exact comparison, so A.EXP comes before a.exp
  // whatever order the directory gives.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = rt::ui::upperCased(a), ub = rt::ui::upperCased(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

int chooseExperimentFile(Anova& st, const std::vector<std::string>& names) {
  rt::Runtime& rt = st.rt;
  std::size_t& selected = st.selected;
  // st.selected outlives the call and the new list may be shorter: index 7 with 5 names becomes 4.
  if (selected >= names.size()) selected = names.empty() ? 0 : names.size() - 1;
  std::size_t top = 0;
  for (;;) {
    if (selected < top) top = selected;
    // Scrolls just far enough: with top 0, moving to index 12 gives top 1, which shows indexes 1
    // to 12.
    if (selected >= top + visibleRows) top = selected + 1 - visibleRows;
    drawList(rt, names, top, selected);
    rt::Key k = rt::waitForKey(rt);
    if (k == rt::keys::esc) return -1;
    // With no names, Esc alone has an effect; going on would let End compute size() - 1 on an
    // empty list, which wraps around.
    if (names.empty()) continue;
    if (k == rt::keys::enter) return static_cast<int>(selected);
    if (k == rt::keys::up && selected > 0) --selected;
    if (k == rt::keys::down && selected + 1 < names.size()) ++selected;
    if (k == rt::keys::home) selected = 0;
    if (k == rt::keys::end) selected = names.size() - 1;
  }
}

}  // namespace anova
