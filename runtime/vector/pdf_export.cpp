// The vector picture as PDF, drawn by the module (runtime/print/pdf_module.h)
// from the scene worked out here.
#include "runtime/print/pdf_module.h"
#include "runtime/vector/scene.h"
#include "runtime/vector/vector_export.h"

namespace rt::vector {

bool renderPdf(const DisplayList& list, const VectorPage& page, const std::vector<VectorMark>& marks,
               std::string& bytes, std::string& problem) {
  bytes.clear();
  const printing::VectorPdfRenderer* renderer = printing::vectorPdfRenderer(problem);
  if (renderer == nullptr) return false;
  if (!renderer->render(buildScene(list, page, marks), bytes)) {
    bytes.clear();
    problem = "cairo could not draw the PDF document";
    return false;
  }
  return true;
}

}  // namespace rt::vector
