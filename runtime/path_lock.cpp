// The directory lock: flock on a close-on-exec descriptor of the directory,
// and the holder looked up in the kernel's table of locks.
#include "runtime/path_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

bool holdsDirectory(const PathLock& lock, const struct stat& dir) {
  struct stat held {};
  return lock.fd >= 0 && ::fstat(lock.fd, &held) == 0 && held.st_dev == dir.st_dev && held.st_ino == dir.st_ino;
}

// The process holding a flock on the file `dir`, from the kernel's table of
// locks (lines "1: FLOCK  ADVISORY  WRITE 1234 fe:00:247066 0 EOF", the
// device in hexadecimal); 0 when it is not there (the holder ended a moment
// ago, or lives in a pid namespace this process cannot see into).
int lockHolder(const struct stat& dir) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, file;
    long pid = 0;
    fields >> number >> kind;
    if (kind != "FLOCK") continue;  // record locks, and the "->" lines of waiting processes
    fields >> mode >> access >> pid >> file;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(file.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
    if (makedev(major, minor) == dir.st_dev && inode == dir.st_ino && pid > 0) return static_cast<int>(pid);
  }
  return 0;
}

}  // namespace

PathLockResult lockPath(Runtime& rt, std::string_view dosName, LockWait wait) {
  PathLockResult result;
  if (dosName.empty() || dosName.find('\0') != std::string_view::npos) {
    unlockPath(rt);
    result.errorNumber = err::badFileName;
    return result;
  }
  const std::string path = hostPath(dosName);
  struct stat dir {};
  if (::stat(path.c_str(), &dir) == 0 && holdsDirectory(rt.pathLock, dir)) {
    result.outcome = PathLockResult::Outcome::Locked;
    return result;
  }
  unlockPath(rt);

  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    result.errorNumber = errorNumberForErrno(errno, true);  // a missing directory is a missing path
    return result;
  }
  int locked = -1;
  do {
    locked = ::flock(fd, wait == LockWait::UntilFree ? LOCK_EX : LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int e = errno;
    if (e == EWOULDBLOCK) {
      result.outcome = PathLockResult::Outcome::Held;
      if (::fstat(fd, &dir) == 0) result.holderPid = lockHolder(dir);
    } else {
      result.errorNumber = errorNumberForErrno(e);
    }
    ::close(fd);
    return result;
  }
  rt.pathLock = PathLock{fd, path};
  result.outcome = PathLockResult::Outcome::Locked;
  return result;
}

// Closing the one descriptor of the lock gives it up.
void unlockPath(Runtime& rt) {
  if (rt.pathLock.fd >= 0) ::close(rt.pathLock.fd);
  rt.pathLock = PathLock{};
}

}  // namespace rt
