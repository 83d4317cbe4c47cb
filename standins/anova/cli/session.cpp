// The runtime of a command-line run and its error handler.
#include "standins/anova/cli/session.h"

#include "runtime/errors.h"

namespace anova::cli {

std::string failureMessage(const Failure& f) {
  return "anova: " + f.file + (f.line > 0 ? ":" + std::to_string(f.line) : std::string()) + ": " + f.what;
}

std::string errorText(int errorNumber) {
  switch (errorNumber) {
    case rt::err::fileNotFound: return "file not found";
    case rt::err::pathNotFound: return "path not found";
    case rt::err::badFileName: return "bad file name";
    case rt::err::permissionDenied: return "permission denied";
    case rt::err::pathFileAccess: return "path/file access error";
    case rt::err::deviceIoError: return "device I/O error";
    case rt::err::diskNotReady: return "disk not ready";
    case rt::err::diskMediaError: return "disk media error";
    case rt::err::tooManyFiles: return "too many open files";
    case rt::err::inputPastEnd: return "input past end of file";
    default: return "run-time error " + std::to_string(errorNumber);
  }
}

Session::Session(rt::Runtime& runtime) : rt(runtime), st(runtime) {
  // The handler keeps this session's address and reads `file` only when an error occurs, so a step
  // must set `file` before it starts. It throws instead of returning an action, so the failed step
  // is neither retried nor resumed.
  rt::installErrorHandler(rt, [this](rt::Runtime&, int number, int) -> rt::ErrorAction {
    throw Failure{file, 0, errorText(number)};
  });
}

}  // namespace anova::cli
