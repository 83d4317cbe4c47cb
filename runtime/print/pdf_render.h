// Pages into PDF with cairo: text in a monospace face on the grid of
// page_layout.h, screen copies as black-on-white pictures. The document is
// written into `bytes` as it grows: a page is there once addPdfPage returns,
// the rest of the document once finishPdf has.
#pragma once

#include <memory>
#include <string>

#include "runtime/print/page_layout.h"

namespace rt::printing {

struct PdfDocument;
struct PdfDocumentDeleter {
  void operator()(PdfDocument* doc) const;
};

struct PdfWriter {
  std::string bytes;  // the document so far; cairo writes into it until doc is gone
  std::unique_ptr<PdfDocument, PdfDocumentDeleter> doc;
  int pages = 0;
};

// Each returns false when cairo failed (out of memory): the document is then
// of no use and the writer must be started again.
bool startPdf(PdfWriter& writer, const std::string& title);
bool addPdfPage(PdfWriter& writer, const Page& page);
bool finishPdf(PdfWriter& writer);

}  // namespace rt::printing
