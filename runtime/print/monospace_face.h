// The monospace face of the PDF module's pages and pictures: DejaVu Sans
// Mono read straight from its file with FreeType, so that no fontconfig
// set-up (its configuration files, its cache) is paid for at each program
// run; where the file is not found, the face fontconfig gives for the name.
#pragma once

#include <cairo.h>

namespace rt::printing {

inline constexpr const char* monospaceFamily = "DejaVu Sans Mono";

// Makes the face the context's font (its size left to the caller).
void selectMonospaceFace(cairo_t* cr);

}  // namespace rt::printing
