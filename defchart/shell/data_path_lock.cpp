// The data path lock: the wait on row 25 while another copy holds the data
// path, at start-up or before the first save.
#include "defchart/shell/data_path_lock.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "defchart/shell/prompts.h"
#include "runtime/files.h"
#include "runtime/path_lock.h"
#include "runtime/screen.h"

namespace defchart {

namespace {

constexpr std::size_t messageWidth = 79;
constexpr std::string_view choices = " <F10> CONTINUE, <esc> QUIT TO DOS";

// What the message covers: the cells of row 25 under it, the cursor and the
// colours. At a save the row belongs to the screen shown; it comes back
// cell for cell.
struct CoveredRow {
  std::array<rt::Cell, messageWidth> cells{};
  int row = 1;
  int col = 1;
  int fg = 7;
  int bg = 0;
};

CoveredRow coveredRow(const rt::Runtime& rt) {
  CoveredRow covered;
  for (std::size_t i = 0; i < messageWidth; ++i) covered.cells[i] = rt.screen.at(25, static_cast<int>(i) + 1);
  covered.row = rt.screen.row;
  covered.col = rt.screen.col;
  covered.fg = rt.screen.fg;
  covered.bg = rt.screen.bg;
  return covered;
}

void restoreRow(rt::Runtime& rt, const CoveredRow& covered) {
  rt::locate(rt, 25, 1);
  for (const rt::Cell& cell : covered.cells) {
    rt::color(rt, cell.fg, cell.bg);
    rt::print(rt, std::string(1, static_cast<char>(cell.ch)));
  }
  rt::color(rt, covered.fg, covered.bg);
  rt::locate(rt, covered.row, covered.col);
}

void showInUse(Defchart& st, int pid) {
  rt::locate(st.rt, 25, 1);
  const std::string text = dataPathInUseText(st.config.dataPath, pid);
  // Blanks to the end of the message width: the holder may have changed since the last try.
  rt::print(st.rt, text + std::string(messageWidth - text.size(), ' '));
}

}  // namespace

void lockDataPath(Defchart& st) {
  const std::string directory = st.config.dataPath + "\\";  // as the data files' names are made
  bool shown = false;
  CoveredRow covered;
  for (;;) {
    const rt::PathLockResult lock = rt::lockPath(st.rt, directory);
    if (lock.outcome != rt::PathLockResult::Outcome::Held) {
      // Taken, or a path that cannot be locked at all.
      st.dataPathLocked = lock.outcome == rt::PathLockResult::Outcome::Locked;
      if (shown) restoreRow(st.rt, covered);
      return;
    }
    if (!shown) covered = coveredRow(st.rt);
    showInUse(st, lock.holderPid);
    shown = true;
    for (;;) {
      const rt::Key key = waitKey(st);
      if (key == rt::keys::f10) break;
      if (key == rt::keys::esc) {
        rt::closeAllFiles(st.rt);
        rt::cls(st.rt);
        throw rt::EndProgram{};
      }
    }
  }
}

void ensureDataPathLocked(Defchart& st) {
  if (!st.dataPathLocked) lockDataPath(st);
}

std::string dataPathInUseText(const std::string& dataPath, int pid) {
  const std::string lead = "Data Path ";
  const std::string holder = pid > 0 ? " In Use by Process " + std::to_string(pid) + "." : " In Use.";
  const std::size_t room = messageWidth - lead.size() - holder.size() - choices.size();
  const std::string shown = dataPath.size() <= room ? dataPath : "..." + dataPath.substr(dataPath.size() - (room - 3));
  return lead + shown + holder + std::string(choices);
}

}  // namespace defchart
