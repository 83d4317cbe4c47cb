#include "runtime/print/pdf_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include "runtime/module_file.h"

namespace rt::printing {

namespace {

constexpr const char* moduleName = "libqcpdf.so";

// The module, loaded once. Lazy binding matters here: cairo and the
// libraries it brings offer thousands of functions (looking them all up was
// a third of a short command's time).
const LoadedModule& module() {
  static const LoadedModule loaded = loadModule(moduleName);
  return loaded;
}

// The print renderer; null when the module cannot be loaded.
const PdfRenderer* renderer() {
  static const PdfRenderer* loaded = []() -> const PdfRenderer* {
    if (module().handle == nullptr) return nullptr;
    auto* r = static_cast<const PdfRenderer*>(::dlsym(module().handle, "qc_pdf_renderer"));
    if (r == nullptr || r->version != pdfRendererVersion) return nullptr;
    return r;
  }();
  return loaded;
}

}  // namespace

std::string pdfModulePath(std::string& problem) {
  std::string path = moduleFile(moduleName);
  if (path.empty()) problem = std::string("cannot print to PDF: ") + moduleName + " is missing beside the program";
  return path;
}

const VectorPdfRenderer* vectorPdfRenderer(std::string& problem) {
  const LoadedModule& m = module();
  if (m.handle == nullptr) {
    problem = m.problem;
    return nullptr;
  }
  auto* r = static_cast<const VectorPdfRenderer*>(::dlsym(m.handle, "qc_vector_pdf_renderer"));
  if (r == nullptr || r->version != vectorPdfRendererVersion) {
    problem = std::string(moduleName) + " has no vector renderer of this version";
    return nullptr;
  }
  return r;
}

bool startPdf(PdfWriter& writer, const std::string& title) {
  const PdfRenderer* r = renderer();
  writer.doc.reset();
  writer.bytes.clear();
  writer.pages = 0;
  if (r == nullptr) return false;
  writer.doc.reset(r->create());
  return writer.doc != nullptr && r->start(writer, title);
}

bool addPdfPage(PdfWriter& writer, const Page& page) { return renderer()->addPage(writer, page); }

bool finishPdf(PdfWriter& writer) { return renderer()->finish(writer); }

// A document exists only once the module was loaded.
void PdfDocumentDeleter::operator()(PdfDocument* doc) const { renderer()->destroy(doc); }

}  // namespace rt::printing

#if defined(__SANITIZE_ADDRESS__)
// The font configuration library keeps a few blocks to the end of the
// process that the leak checker cannot see from anywhere; they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
