// Cairo's document bytes onto a string.
#include "runtime/print/cairo_stream.h"

#include <new>
#include <string>

namespace rt::printing {

// An exception must not unwind through cairo's C code, so a failed allocation is caught here and
// returned as a status cairo understands.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
}

}  // namespace rt::printing
