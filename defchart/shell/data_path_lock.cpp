// The data path lock: the wait on row 25 while another copy holds the data
// path, at start-up or before the first save.
#include "defchart/shell/data_path_lock.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "defchart/shell/message_row.h"
#include "runtime/files.h"
#include "runtime/path_lock.h"
#include "runtime/screen.h"

namespace defchart {

namespace {

constexpr std::string_view choices = " <F10> CONTINUE, <esc> QUIT TO DOS";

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
      if (shown) giveBackMessageRow(st.rt, covered);
      return;
    }
    if (!shown) covered = coverMessageRow(st.rt);
    // The holder may have changed since the last try.
    showOnMessageRow(st, dataPathInUseText(st.config.dataPath, lock.holderPid));
    shown = true;
    waitForF10OrEnd(st, 1);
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
