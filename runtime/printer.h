// The printer: the same items and templates as the screen. A carriage return
// (13) in the text ends the line (CR LF goes out) and resets the column; 12
// (form feed), 18 and the other control characters pass through and take no
// column; a line end is CR LF. Moving to a column before the current one
// ends the line first. There is no automatic line wrap.
//
// Where it goes is the printer setting (print/setting.h): a print job is
// everything sent from one wait for a key to the next (waits inside the error
// handler do not count), and with a PDF setting each job becomes one document
// (print/page_layout.h tells how the bytes land on its pages), written to its
// folder page by page or handed to the print queue when the job ends. With
// the raw setting every output step appends its bytes to the file or device,
// which is opened at the job's first byte and closed at its end.
// Printer::bytes receives every byte in every case.
//
// A failing step raises a printer error for the handler: 27 (out of paper)
// when the destination is full, 24 (device timeout) when it is not ready
// within its time limit (a raw FIFO nobody reads, Printer::deviceTimeLimit;
// a print client that does not finish), 25 (device fault) for anything else
// it cannot take (a missing or protected folder or device, a print client
// that is missing or refuses the job). A retry sends exactly what did not get
// out; giving up the end of a job drops that job.
//
// printScreen starts on a fresh line (CR LF first when the column is not 1):
// - text mode: the 25 rows of the text screen as code page 437 bytes, control
//   characters as blanks, trailing blanks of each row dropped, each row ended
//   by CR LF;
// - graphics mode: the framebuffer is saved as PATH-NNN.png beside the raw
//   file (NNN from 001, the next number whose file does not exist yet) and
//   the stream gets the line "[screen copy PATH-NNN.png]" CR LF; otherwise
//   the line is "[screen copy ]" CR LF, no picture file is written, and with
//   a PDF setting the framebuffer goes onto the page itself.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/format.h"
#include "runtime/print/raw_device.h"
#include "runtime/print/setting.h"

namespace rt {

struct Runtime;

struct PrintJob;  // printer.cpp
struct PrintJobDeleter {
  void operator()(PrintJob* job) const;
};

struct Printer {
  PrinterSetting setting;  // memory only until configured
  std::string bytes;       // everything sent, for tests and for memory-only use
  int column = 1;
  int screenCopies = 0;
  std::unique_ptr<PrintJob, PrintJobDeleter> job;  // the PDF job being printed
  printing::RawDeviceJob rawDevice;                // the raw device, open while a job runs
  std::vector<std::string> printedFiles;           // PDF files written, in order
  int jobsQueued = 0;                              // jobs the print queue took
  // How long a raw device may take to open or to take more bytes.
  std::chrono::milliseconds deviceTimeLimit = printing::rawDeviceTimeLimit;
};

// Reads QC_PRINTER (and the working directory for the default). Returns
// false with a one-line message when the value is none of the forms; the
// setting is then left as it was.
bool configurePrinter(Runtime& rt, std::string& problem);

// Ends the print job: the last page is finished and the document written or
// handed to the print queue. The key waits of the runtime call it.
void endPrintJob(Runtime& rt);

void lprint(Runtime& rt, std::string_view text);
void lprintLine(Runtime& rt, std::string_view text = {});
void lprintNumber(Runtime& rt, double value);
void lprintUsing(Runtime& rt, std::string_view tmpl, const std::vector<Item>& items);
void lprintTab(Runtime& rt, int column);
void lprintSpaces(Runtime& rt, int count);
// Copies the whole screen, text or graphics, to the printer.
void printScreen(Runtime& rt);

}  // namespace rt
