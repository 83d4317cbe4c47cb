// The one table from host failures to the numbered errors of the handler.
//
//   errno                                  number  meaning for the user
//   ENOENT, a directory of the path there      53  file not found
//   ENOENT, a directory of the path missing    76  path not found
//   ENOTDIR (a component is not a directory)   76  path not found
//   EISDIR (a directory where a file goes)     75  path/file access error
//   EACCES, EPERM, EROFS, ETXTBSY              70  write-protected / permission denied
//   ENOSPC, EDQUOT                             61  disk full
//   ENAMETOOLONG, EINVAL, EILSEQ               64  bad file name
//   EMFILE, ENFILE                             67  too many files
//   EIO                                        57  device input/output error
//   ENXIO, ENODEV, ENOMEDIUM                   71  disk (device) not ready
//   anything else                              57  device input/output error
//
// Every file, printer and program-start service raises its failures with a
// number from this table, so the handler sees one vocabulary.
#include "runtime/errors.h"

#include <cerrno>

namespace rt {

int errorNumberForErrno(int errnoValue, bool missingIsPath) {
  switch (errnoValue) {
    case ENOENT: return missingIsPath ? err::pathNotFound : err::fileNotFound;
    case ENOTDIR: return err::pathNotFound;
    case EISDIR: return err::pathFileAccess;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return err::permissionDenied;
    case ENOSPC:
#if defined(EDQUOT)
    case EDQUOT:
#endif
      return err::diskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return err::badFileName;
    case EMFILE:
    case ENFILE: return err::tooManyFiles;
    case EIO: return err::deviceIoError;
    case ENXIO:
    case ENODEV:
#if defined(ENOMEDIUM)
    case ENOMEDIUM:
#endif
      return err::diskNotReady;
    default: return err::deviceIoError;
  }
}

}  // namespace rt
