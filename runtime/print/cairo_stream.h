// The write function through which cairo hands the PDF module a document as
// it grows: the bytes go onto a std::string.
#pragma once

#include <cairo.h>

namespace rt::printing {

// closure: the std::string the bytes are appended to. Running out of memory
// is cairo's CAIRO_STATUS_NO_MEMORY, never an exception.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length);

}  // namespace rt::printing
