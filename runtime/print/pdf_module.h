// The PDF renderer lives in a module of its own (libqcpdf.so beside the
// programs), loaded at the first PDF print job: cairo and the libraries it
// brings are then not loaded at every program start.
#pragma once

#include <string>

#include "runtime/print/pdf_render.h"

namespace rt::printing {

constexpr int pdfRendererVersion = 1;

// What the module gives: the operations of pdf_render.h.
struct PdfRenderer {
  int version;
  PdfDocument* (*create)();  // null when out of memory
  bool (*start)(PdfWriter& writer, const std::string& title);
  bool (*addPage)(PdfWriter& writer, const Page& page);
  bool (*finish)(PdfWriter& writer);
  void (*destroy)(PdfDocument* doc);
};

// The module's file: beside the program file, else in the package directory
// the program was built into. Empty with `problem` set when neither has it.
std::string pdfModulePath(std::string& problem);

}  // namespace rt::printing
