// Printed reports as a PDF document, on the pages the package's PDF
// printing makes of the same bytes (runtime/print: page_layout, the PDF
// renderer module).
#pragma once

#include <string>
#include <string_view>

namespace anova::cli {

// The document of the printer bytes: 80 columns and 66 lines a page, a new
// page at each form feed. A Failure (for `outputName`) when the renderer
// module is missing or cannot make the document.
std::string pdfDocument(std::string_view printerBytes, const std::string& outputName);

}  // namespace anova::cli
