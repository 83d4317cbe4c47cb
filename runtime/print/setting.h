// Where printed output goes, from the QC_PRINTER setting:
//   pdf:DIR     one PDF file per print job in the folder DIR;
//   (not set)   the same in the working directory;
//   lp          each job as PDF to the system print queue, default printer;
//   lp:PRINTER  the same to the named printer;
//   raw:PATH    the byte stream appended to the file or device PATH.
// Memory keeps the stream in memory only; programs get it in tests.
#pragma once

#include <string>

namespace rt {

enum class PrinterKind { Memory, Pdf, PrintQueue, Raw };

struct PrinterSetting {
  PrinterKind kind = PrinterKind::Memory;
  std::string target;  // the folder, printer name (empty: the default) or path
};

// Reads a QC_PRINTER value (nullptr or empty: not set), with relative folders
// taken from `workingDirectory`. Returns false with a one-line `problem` for a
// value that is none of the forms.
bool parsePrinterSetting(const char* value, const std::string& workingDirectory, PrinterSetting& setting,
                         std::string& problem);

}  // namespace rt
