// The system print queue: the document goes to the standard client "lp",
// found on PATH and started directly (no shell) with fixed arguments:
// "lp" for the default printer, "lp -d NAME" for a named one. The document
// arrives on its standard input; its own output is discarded.
#pragma once

#include <chrono>
#include <string>

namespace rt::printing {

// Whether NAME can be given to the client as a printer name: not empty, no
// leading "-", printable characters without blanks, "/", "#" or "\".
bool validPrinterName(const std::string& name);

// How long the client may take to read the document and finish: it only
// puts the job in the queue, which takes moments.
inline constexpr std::chrono::milliseconds printClientTimeLimit{30000};

// 0 when the client took the document and reported success; otherwise the
// errno value of what failed (ENOENT: no client; EIO: the client refused it;
// ETIMEDOUT: it did not finish within `limit` and was stopped).
int sendToPrintClient(const std::string& printer, const std::string& document,
                      std::chrono::milliseconds limit = printClientTimeLimit);

}  // namespace rt::printing
