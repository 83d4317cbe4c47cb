// The printer: items and templates as on the screen, a column count, and a
// byte stream kept in memory and sent to the destination of the setting.
#include "runtime/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "runtime/graphics.h"
#include "runtime/print/page_layout.h"
#include "runtime/print/pdf_folder.h"
#include "runtime/print/pdf_module.h"
#include "runtime/print/pdf_render.h"
#include "runtime/print/print_client.h"
#include "runtime/print/raw_device.h"
#include "runtime/runtime.h"
#include "runtime/ui/text.h"

namespace rt {

// A PDF job: the pages laid out so far, the document they make, and (with a
// folder) its temporary file.
struct PrintJob {
  printing::PageLayout layout;
  std::vector<printing::Page> pages;
  std::size_t rendered = 0;  // pages in the document
  printing::PdfWriter pdf;
  bool pdfUsable = false;
  bool pdfFinished = false;
  printing::FolderJob folder;
};

void PrintJobDeleter::operator()(PrintJob* job) const { delete job; }

namespace {

constexpr int maxColumn = 255;

// The printer error a failure of the destination stands for.
int printerError(int errnoValue) {
  switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::outOfPaper;
    case ETIMEDOUT: return err::deviceTimeout;
    default: return err::deviceFault;
  }
}

bool pdfKind(const Printer& p) {
  return p.setting.kind == PrinterKind::Pdf || p.setting.kind == PrinterKind::PrintQueue;
}

PrintJob& currentJob(Printer& p) {
  if (!p.job) {
    p.job.reset(new PrintJob);
    p.job->folder.folder = p.setting.target;
  }
  return *p.job;
}

// Moves the pages the layout has finished into the job.
void takeFinishedPages(PrintJob& job) {
  for (printing::Page& page : job.layout.finished) job.pages.push_back(std::move(page));
  job.layout.finished.clear();
}

// Brings the document up to the pages laid out so far; 0 or an error number.
int renderPages(PrintJob& job) {
  if (!job.pdfUsable) {
    // A new document (or one that cairo gave up on): every page again, and a
    // temporary file started afresh.
    printing::abandonFolderJob(job.folder);
    job.rendered = 0;
    job.pdfFinished = false;
    job.pdfUsable = printing::startPdf(job.pdf, "");
    if (!job.pdfUsable) return err::deviceFault;
  }
  while (job.rendered < job.pages.size()) {
    if (!printing::addPdfPage(job.pdf, job.pages[job.rendered])) {
      job.pdfUsable = false;
      return err::deviceFault;
    }
    ++job.rendered;
  }
  return 0;
}

// After each output step of a PDF job: finished pages go into the document,
// and with a folder the document so far goes into its file.
void deliverPages(Runtime& rt) {
  Printer& p = rt.printer;
  PrintJob& job = currentJob(p);
  takeFinishedPages(job);
  const bool toFolder = p.setting.kind == PrinterKind::Pdf;
  if (job.rendered == job.pages.size() && job.pdfUsable && (!toFolder || job.folder.fd >= 0)) return;
  attempt(rt, [&] {
    if (int e = renderPages(job)) return e;
    if (!toFolder) return 0;
    int e = printing::writeFolderJob(job.folder, job.pdf.bytes);
    return e ? printerError(e) : 0;
  });
}

// Appends `out` to the raw destination, opening it at the job's first byte.
// On a failure the device is closed and the handler decides; a retry opens
// it again and sends exactly the bytes that did not get out.
void sendToDevice(Runtime& rt, std::string_view out) {
  if (rt.printer.setting.kind != PrinterKind::Raw || out.empty()) return;
  const std::string& dest = rt.printer.setting.target;
  printing::RawDeviceJob& device = rt.printer.rawDevice;
  std::size_t sent = 0;
  attempt(rt, [&] {
    const std::chrono::milliseconds limit = rt.printer.deviceTimeLimit;
    // A FIFO nobody opens for reading within the limit is a device timeout.
    if (!device.open())
      if (int e = printing::openRawDevice(dest, limit, device.fd)) {
        device.fd = -1;
        return printerError(e);
      }
    // A pipe or FIFO whose reader has gone is a device error (EPIPE), one
    // that takes nothing within the limit a device timeout.
    int e = printing::writeRawDevice(device.fd, out, sent, limit);
    if (e) device.close();
    return e ? printerError(e) : 0;
  });
}

// One output step: the bytes go into the memory copy once and to the device.
void emit(Runtime& rt, std::string_view out) {
  if (out.empty()) return;
  showWhileWorking(rt, false);
  rt.printer.bytes.append(out);
  if (pdfKind(rt.printer)) {
    printing::layText(currentJob(rt.printer).layout, out);
    deliverPages(rt);
    return;
  }
  sendToDevice(rt, out);
}

// Text as it goes to the printer: a carriage return becomes a line end and
// starts the column count again; other control characters pass through
// without taking a column.
void appendText(Printer& p, std::string& out, std::string_view text) {
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u == 13) {
      out += "\r\n";
      p.column = 1;
    } else {
      out += c;
      if (u >= 32) ++p.column;
    }
  }
}

void appendLineEnd(Printer& p, std::string& out) {
  out += "\r\n";
  p.column = 1;
}

// A screen copy starts on a line of its own.
std::string freshLine(Printer& p) {
  std::string out;
  if (p.column != 1) appendLineEnd(p, out);
  return out;
}

std::string screenCopyName(const std::string& dest, int number) {
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "-%03d.png", number);
  return dest + suffix;
}

// Takes the next free PATH-NNN.png beside the raw destination (a name that
// exists, perhaps from an earlier run, is never overwritten).
int reserveScreenCopy(Runtime& rt, std::string& name) {
  for (int k = rt.printer.screenCopies + 1;; ++k) {
    name = screenCopyName(rt.printer.setting.target, k);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      rt.printer.screenCopies = k;
      return 0;
    }
    if (errno == EEXIST || errno == EINTR) continue;
    return printerError(errno);
  }
}

}  // namespace

bool configurePrinter(Runtime& rt, std::string& problem) {
  std::error_code ec;
  std::string cwd = std::filesystem::current_path(ec).string();
  if (ec) cwd = ".";
  PrinterSetting setting;
  if (!parsePrinterSetting(std::getenv("QC_PRINTER"), cwd, setting, problem)) return false;
  // Paper in PDF needs the renderer's module.
  if ((setting.kind == PrinterKind::Pdf || setting.kind == PrinterKind::PrintQueue) &&
      printing::pdfModulePath(problem).empty())
    return false;
  rt.printer.setting = setting;
  return true;
}

void endPrintJob(Runtime& rt) {
  Printer& p = rt.printer;
  p.rawDevice.close();
  if (!p.job) return;
  PrintJob& job = *p.job;
  printing::layEnd(job.layout);
  takeFinishedPages(job);
  if (job.pages.empty()) {
    printing::abandonFolderJob(job.folder);
    p.job.reset();
    return;
  }
  const bool toFolder = p.setting.kind == PrinterKind::Pdf;
  std::string path;
  showWhileWorking(rt, false);  // the print queue may take its time
  bool done = attempt(rt, [&] {
    if (int e = renderPages(job)) return e;
    if (!job.pdfFinished) {
      if (!printing::finishPdf(job.pdf)) {
        job.pdfUsable = false;
        return err::deviceFault;
      }
      job.pdfFinished = true;
    }
    int e = toFolder ? printing::publishFolderJob(job.folder, job.pdf.bytes, path)
                     : printing::sendToPrintClient(p.setting.target, job.pdf.bytes);
    return e ? printerError(e) : 0;
  });
  if (done) {
    if (toFolder)
      p.printedFiles.push_back(path);
    else
      ++p.jobsQueued;
  }
  printing::abandonFolderJob(job.folder);
  p.job.reset();
}

void lprint(Runtime& rt, std::string_view text) {
  std::string out;
  appendText(rt.printer, out, text);
  emit(rt, out);
}

void lprintLine(Runtime& rt, std::string_view text) {
  std::string out;
  appendText(rt.printer, out, text);
  appendLineEnd(rt.printer, out);
  emit(rt, out);
}

void lprintNumber(Runtime& rt, double value) { lprint(rt, numberItem(value)); }

void lprintUsing(Runtime& rt, std::string_view tmpl, const std::vector<Item>& items) {
  lprint(rt, formatUsing(tmpl, items));
}

void lprintTab(Runtime& rt, int column) {
  column = std::clamp(column, 1, maxColumn);
  Printer& p = rt.printer;
  std::string out;
  if (p.column > column) appendLineEnd(p, out);
  out.append(static_cast<std::size_t>(column - p.column), ' ');
  p.column = column;
  emit(rt, out);
}

void lprintSpaces(Runtime& rt, int count) {
  if (count <= 0) return;
  rt.printer.column += count;
  emit(rt, std::string(static_cast<std::size_t>(count), ' '));
}

void printScreen(Runtime& rt) {
  Printer& p = rt.printer;
  if (rt.graphics.mode == 0) {
    std::string out = freshLine(p);
    for (int r = 1; r <= Screen::rows; ++r) {
      std::string row;
      for (int c = 1; c <= Screen::cols; ++c) {
        std::uint8_t ch = rt.screen.at(r, c).ch;
        row += ch < 32 ? ' ' : static_cast<char>(ch);
      }
      out += ui::withoutTrailingBlanks(row);
      appendLineEnd(p, out);
    }
    emit(rt, out);
    return;
  }

  std::string name;
  if (pdfKind(p)) {
    ++p.screenCopies;
    std::string out = freshLine(p);
    if (!out.empty()) emit(rt, out);
    auto image = std::make_shared<printing::ScreenImage>();
    image->width = rt.graphics.width;
    image->height = rt.graphics.height;
    image->pixels = rt.graphics.pixels;
    printing::layImage(currentJob(p).layout, std::move(image));
    p.bytes += "[screen copy ]\r\n";
    deliverPages(rt);
    return;
  }
  if (p.setting.kind != PrinterKind::Raw) {
    ++p.screenCopies;
  } else {
    if (!attempt(rt, [&] { return reserveScreenCopy(rt, name); })) return;
    bool saved = attempt(rt, [&] {
      errno = 0;
      try {
        savePng(rt.graphics, name);
        return 0;
      } catch (const std::runtime_error&) {
        int e = errno;
        return printerError(e != 0 ? e : EIO);
      }
    });
    if (!saved) {
      ::unlink(name.c_str());
      return;
    }
  }
  std::string out = freshLine(p);
  out += "[screen copy " + name + "]";
  appendLineEnd(p, out);
  emit(rt, out);
}

}  // namespace rt
