// An advisory lock on a directory, so that two copies of a program never
// work on the same data directory at once.
//
// The lock is flock(2) on a descriptor of the directory itself: it lives
// exactly as long as that descriptor. The kernel drops it when the process
// ends in any way (killed too), so a lock left behind by a dead copy cannot
// keep anyone out, and nothing is ever written to the disk. The descriptor
// is close-on-exec: a program started in this one's place (startProgramFile)
// or beside it (the print queue client) does not carry the lock on.
#pragma once

#include <string>
#include <string_view>

namespace rt {

struct Runtime;

// The lock a Runtime holds (Runtime::pathLock); fd is -1 when none.
struct PathLock {
  int fd = -1;
  std::string hostPath;  // the directory locked, as resolved when it was locked
};

struct PathLockResult {
  enum class Outcome {
    Locked,  // this process holds the lock now
    Held,    // another open of the directory holds it (another process)
    Failed,  // no lock: errorNumber tells why
  };
  Outcome outcome = Outcome::Failed;
  int holderPid = 0;    // Held: the holder's process id, 0 when it cannot be told
  int errorNumber = 0;  // Failed: the handler's number (76 a missing directory or
                        // not a directory, 70 not readable, 64 an empty name)
};

// Whether lockPath waits while another process holds the lock.
enum class LockWait { No, UntilFree };

// Locks the directory `dosName` stands for (a DOS-style name, as the file
// services take them), by default without waiting (LockWait::UntilFree
// sleeps in the kernel until the holder gives it up). No error is raised: the caller
// decides what a refusal or a failure means. A Runtime holds one lock at a
// time: locking the directory it already holds succeeds at once (the
// program's restarts), locking another one gives the first up before it
// tries.
PathLockResult lockPath(Runtime& rt, std::string_view dosName, LockWait wait = LockWait::No);
// Gives the lock up (none held: nothing happens). The Runtime's destructor
// does it too.
void unlockPath(Runtime& rt);

}  // namespace rt
