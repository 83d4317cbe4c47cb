/*
 * Loads the encoder module once per process and hands out the encoder it exports, or the reason
 * there is none.
 */
#include "runtime/terminal/picture_module.h"

#include <dlfcn.h>

#include "runtime/module_file.h"

namespace rt::terminal {

namespace {
constexpr const char* moduleName = "libqcpicture.so";
}  // namespace

const PictureEncoder* pictureEncoder(std::string& problem) {
  struct Loaded {
    const PictureEncoder* encoder = nullptr;
    std::string problem;
  };
  // The first call settles the outcome for good: a failed load is not tried again, and later
  // callers get the same problem text.
  static const Loaded loaded = [] {
    Loaded l;
    LoadedModule m = loadModule(moduleName);
    if (m.handle == nullptr) {
      l.problem = m.problem;
      return l;
    }
    auto* e = static_cast<const PictureEncoder*>(::dlsym(m.handle, "qc_picture_encoder"));
    if (e == nullptr || e->version != pictureEncoderVersion) {
      l.problem = std::string(moduleName) + " has no picture encoder of this version";
      return l;
    }
    l.encoder = e;
    return l;
  }();
  if (loaded.encoder == nullptr) problem = loaded.problem;
  return loaded.encoder;
}

}  // namespace rt::terminal
