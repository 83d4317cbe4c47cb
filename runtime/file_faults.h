// A seam for tests of what happens when the disk fails in the middle of a
// command: every step of the file services that changes the disk (a record
// written, a file created, removed or synced, a note of the save journal)
// is counted, and a test can fail the n-th step with an errno value of its
// choice or act after it (stop the process there, as a kill would).
#pragma once

#include <functional>

namespace rt {

struct FileFaults {
  long steps = 0;                        // steps tried so far
  std::function<int(long step)> before;  // errno to fail the step with; 0 to carry it out
  std::function<void(long step)> after;  // after a step that succeeded
};

}  // namespace rt
