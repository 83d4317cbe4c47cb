/*
 * Turns the printer setting's text into a destination by trying one form after another; the first
 * match fills the setting and returns. A value that fits none falls through to the message, with
 * the setting left untouched.
 */
#include "runtime/print/setting.h"

#include <cstring>
#include <string_view>

#include "runtime/print/print_client.h"

namespace rt {

bool parsePrinterSetting(const char* value, const std::string& workingDirectory, PrinterSetting& setting,
                         std::string& problem) {
  const std::string_view v = value ? value : "";
  auto absolute = [&](std::string_view path) {
    if (!path.empty() && path[0] == '/') return std::string(path);
    return workingDirectory + "/" + std::string(path);
  };
  if (v.empty()) {
    setting = {PrinterKind::Pdf, workingDirectory};
    return true;
  }
  // With working directory /w, "pdf:out" gives /w/out; a bare "pdf:" is refused.
  if (v.substr(0, 4) == "pdf:" && v.size() > 4) {
    setting = {PrinterKind::Pdf, absolute(v.substr(4))};
    return true;
  }
  if (v == "lp") {
    setting = {PrinterKind::PrintQueue, ""};
    return true;
  }
  // An empty name fails the check, so "lp:" is an error, not the default printer.
  if (v.substr(0, 3) == "lp:" && printing::validPrinterName(std::string(v.substr(3)))) {
    setting = {PrinterKind::PrintQueue, std::string(v.substr(3))};
    return true;
  }
  // Unlike the PDF folder, a relative path stays relative here.
  if (v.substr(0, 4) == "raw:" && v.size() > 4) {
    setting = {PrinterKind::Raw, std::string(v.substr(4))};
    return true;
  }
  std::string shown;
  // Control characters become "?" so that the message stays on one line.
  for (char c : v) shown += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
  problem = "QC_PRINTER=\"" + shown +
            "\" is not a printer setting: use pdf:DIR (PDF files in DIR; the default, in the working directory), "
            "lp or lp:PRINTER (the system print queue) or raw:PATH (the bytes to a file or device)";
  return false;
}

}  // namespace rt
