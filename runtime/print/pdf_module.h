// The PDF renderers live in a module of its own (libqcpdf.so beside the
// programs), loaded at the first PDF print job or vector picture: cairo and
// the libraries it brings are then not loaded at every program start. The
// module gives two tables of functions: the print job's pages
// (qc_pdf_renderer) and the graphics screen as a vector picture
// (qc_vector_pdf_renderer, runtime/vector).
#pragma once

#include <string>

#include "runtime/print/pdf_render.h"

namespace rt::vector {
struct Scene;
}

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

constexpr int vectorPdfRendererVersion = 1;

// The vector picture's table: the scene drawn as a one-page document
// appended to `bytes`; false when cairo failed.
struct VectorPdfRenderer {
  int version;
  bool (*render)(const vector::Scene& scene, std::string& bytes);
};

// The module's file: beside the program file, else in the package directory
// the program was built into. Empty with `problem` set when neither has it.
std::string pdfModulePath(std::string& problem);

// The vector table, the module loaded at the first call; null with `problem`
// set (naming the module and the cause) when it cannot be loaded.
const VectorPdfRenderer* vectorPdfRenderer(std::string& problem);

}  // namespace rt::printing
