// The data path of a command-line run: SP.DAT or the option, the lock, the
// recovery of an unfinished save, and the handler that ends a failed step.
#include "defchart/cli/session.h"

#include <iostream>

#include "defchart/data/record_files.h"
#include "defchart/shell/startup.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/path_lock.h"

namespace defchart::cli {

std::string shownName(const std::string& dosName) {
  const std::string host = rt::hostPath(dosName);
  return host.empty() ? dosName : host;
}

std::string errorText(int errorNumber) {
  switch (errorNumber) {
    case rt::err::diskFull: return "disk full";
    case rt::err::deviceIoError: return "device I/O error";
    case rt::err::permissionDenied: return "permission denied (write-protected or read-only)";
    case rt::err::fileNotFound: return "file not found";
    case rt::err::pathNotFound: return "path not found";
    case rt::err::badFileName: return "bad file name";
    case rt::err::pathFileAccess: return "path/file access error";
    case rt::err::diskNotReady: return "disk not ready";
    case rt::err::diskMediaError: return "disk media error";
    case rt::err::tooManyFiles: return "too many open files";
    case rt::err::badRecordNumber: return "record number beyond the file's layout";
    case rt::err::deviceTimeout: return "device timeout";
    case rt::err::deviceFault: return "device fault";
    case rt::err::deviceUnavailable: return "device unavailable";
    case rt::err::inputPastEnd: return "input past end of file";
    default: return "error " + std::to_string(errorNumber);
  }
}

void openDataPath(Session& s, const DataPathOptions& options) {
  Defchart& st = s.st;
  rt::installErrorHandler(s.rt, [&s](rt::Runtime&, int number, int) -> rt::ErrorAction {
    throw Failure{shownName(s.file) + ": " + errorText(number)};
  });
  // A journal that cannot be followed is left where it is, and the data is
  // not touched: the screens tell the same and wait for it to be moved.
  s.rt.journal.refused = [](rt::Runtime&, const rt::JournalRefusal& refusal) -> rt::ErrorAction {
    throw Failure{refusal.journal + ": unfinished save cannot be undone (" + refusal.reason +
                  "); move it away and try again"};
  };
  if (options.dataPath.empty()) {
    s.file = configFileName;
    readConfig(st);
  } else {
    st.config.dataPath = options.dataPath;
  }
  st.pathSeparator = pathSeparatorFor(st.config.dataPath);
  const std::string directory = st.config.dataPath + "\\";  // as the data files' names are made
  const std::string shown = shownName(directory);
  rt::PathLockResult lock = rt::lockPath(s.rt, directory);
  if (lock.outcome == rt::PathLockResult::Outcome::Held) {
    const std::string holder = lock.holderPid > 0 ? "process " + std::to_string(lock.holderPid) : "another process";
    if (!options.waitForLock) throw Failure{shown + ": data path in use by " + holder + " (--wait waits for it)"};
    std::cerr << "defchart: " << shown << ": data path in use by " << holder << "; waiting\n";
    lock = rt::lockPath(s.rt, directory, rt::LockWait::UntilFree);
  }
  if (lock.outcome != rt::PathLockResult::Outcome::Locked)
    throw Failure{shown + ": " +
                  (lock.errorNumber == rt::err::pathNotFound ? std::string("no such data directory")
                                                             : errorText(lock.errorNumber))};
  st.dataPathLocked = true;
  s.file = journalFileName(st);
  recoverUnfinishedSave(st);
}

}  // namespace defchart::cli
