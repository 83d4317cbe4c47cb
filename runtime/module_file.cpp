/*
 * Finds a shared object by name, first in the directory of the running executable and then in the
 * build directory, and loads it. A missing or unloadable module is reported as text in the result,
 * not thrown.
 */
#include "runtime/module_file.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace rt {

std::string moduleFile(const char* name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The link leads to the executable itself, so the search does not depend on the working
  // directory.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = self.parent_path() / name;
    if (fs::is_regular_file(beside, ec)) return beside.string();
  }
  fs::path built = fs::path(QC_PACKAGE_BUILD_DIR) / name;
  if (fs::is_regular_file(built, ec)) return built.string();
  return {};
}

LoadedModule loadModule(const char* name) {
  LoadedModule m;
  const std::string path = moduleFile(name);
  if (path.empty()) {
    m.problem = std::string(name) + " is missing beside the program";
    return m;
  }
  // The module is built against these very libraries, so no call can miss
  // its function.
  m.handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (m.handle == nullptr) {
    const char* why = ::dlerror();
    m.problem = path + " cannot be loaded: " + (why ? why : "unknown cause");
  }
  return m;
}

}  // namespace rt
