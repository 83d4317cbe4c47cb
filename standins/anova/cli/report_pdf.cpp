// The pages of the printed reports, drawn into one PDF document.
#include "standins/anova/cli/report_pdf.h"

#include "runtime/print/page_layout.h"
#include "runtime/print/pdf_module.h"
#include "runtime/print/pdf_render.h"
#include "standins/anova/cli/session.h"

namespace anova::cli {

std::string pdfDocument(std::string_view printerBytes, const std::string& outputName) {
  namespace p = rt::printing;
  std::string problem;
  // Looking for the module first lets its own explanation reach the user before any page is laid
  // out.
  if (p::pdfModulePath(problem).empty()) throw Failure{outputName, 0, problem};
  p::PageLayout layout;
  p::layText(layout, printerBytes);
  p::layEnd(layout);
  p::PdfWriter writer;
  bool drawn = p::startPdf(writer, "");
  // Once a step fails, `drawn` stays false and the && skips every later page and the finishing
  // call.
  for (const p::Page& page : layout.finished) drawn = drawn && p::addPdfPage(writer, page);
  drawn = drawn && p::finishPdf(writer);
  if (!drawn) throw Failure{outputName, 0, "cannot print to PDF: the renderer could not make the document"};
  // The document is released while the writer still holds the bytes; they are moved out last.
  writer.doc.reset();
  return std::move(writer.bytes);
}

}  // namespace anova::cli
