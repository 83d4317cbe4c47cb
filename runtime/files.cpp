#include "runtime/runtime.h"
// to be written
#include "runtime/files.h"
#include "runtime/files_internal.h"
namespace rt {
OpenFile::~OpenFile() = default;
void closeAllFiles(Runtime& rt) { rt.files.clear(); }
int errorNumberForErrno(int, bool) { return 57; }
}
