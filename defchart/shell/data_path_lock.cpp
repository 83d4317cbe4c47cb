// The data path lock at start-up: the wait on row 25 while another copy
// holds the data path.
#include "defchart/shell/data_path_lock.h"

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

void clearMessageRow(Defchart& st) {
  rt::locate(st.rt, 25, 1);
  rt::print(st.rt, std::string(messageWidth, ' '));
}

}  // namespace

void lockDataPath(Defchart& st) {
  const std::string directory = st.config.dataPath + "\\";  // as the data files' names are made
  bool shown = false;
  for (;;) {
    const rt::PathLockResult lock = rt::lockPath(st.rt, directory);
    if (lock.outcome != rt::PathLockResult::Outcome::Held) {
      // Taken, or a path that cannot be locked at all.
      if (shown) clearMessageRow(st);
      return;
    }
    clearMessageRow(st);  // the holder may have changed since the last try
    rt::locate(st.rt, 25, 1);
    rt::print(st.rt, dataPathInUseText(st.config.dataPath, lock.holderPid));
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

std::string dataPathInUseText(const std::string& dataPath, int pid) {
  const std::string lead = "Data Path ";
  const std::string holder = pid > 0 ? " In Use by Process " + std::to_string(pid) + "." : " In Use.";
  const std::size_t room = messageWidth - lead.size() - holder.size() - choices.size();
  const std::string shown = dataPath.size() <= room ? dataPath : "..." + dataPath.substr(dataPath.size() - (room - 3));
  return lead + shown + holder + std::string(choices);
}

}  // namespace defchart
