// The system print queue: the document goes to the standard client "lp",
// found on PATH and started directly (no shell) with fixed arguments:
// "lp" for the default printer, "lp -d NAME" for a named one. The document
// arrives on its standard input; its own output is discarded.
#pragma once

#include <string>

namespace rt::printing {

// Whether NAME can be given to the client as a printer name: not empty, no
// leading "-", printable characters without blanks, "/", "#" or "\".
bool validPrinterName(const std::string& name);

// 0 when the client took the document and reported success; otherwise the
// errno value of what failed (ENOENT: no client; EIO: the client refused it).
int sendToPrintClient(const std::string& printer, const std::string& document);

}  // namespace rt::printing
