// The printer: items and templates as on the screen, a column count, and a
// byte stream kept in memory and appended to the raw destination.
#include "runtime/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "runtime/files_internal.h"
#include "runtime/graphics.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

constexpr int maxColumn = 255;

// Appends `out` to the raw destination. On a failure the handler decides;
// a retry sends exactly the bytes that did not get out.
void sendToDevice(Runtime& rt, std::string_view out) {
  const std::string& dest = rt.printer.destination;
  if (dest.empty() || out.empty()) return;
  std::size_t sent = 0;
  attempt(rt, [&] {
    int fd = -1;
    do {
      fd = ::open(dest.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errorNumberForPath(errno, dest);
    while (sent < out.size()) {
      ssize_t w = ::write(fd, out.data() + sent, out.size() - sent);
      if (w < 0) {
        if (errno == EINTR) continue;
        int e = errno;
        ::close(fd);
        return errorNumberForErrno(e);
      }
      if (w == 0) {
        ::close(fd);
        return errorNumberForErrno(EIO);
      }
      sent += static_cast<std::size_t>(w);
    }
    ::close(fd);
    return 0;
  });
}

// One output step: the bytes go into the memory copy once and to the device.
void emit(Runtime& rt, std::string_view out) {
  if (out.empty()) return;
  rt.printer.bytes.append(out);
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
    name = screenCopyName(rt.printer.destination, k);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      rt.printer.screenCopies = k;
      return 0;
    }
    if (errno == EEXIST || errno == EINTR) continue;
    return errorNumberForPath(errno, name);
  }
}

}  // namespace

void configurePrinter(Runtime& rt) {
  rt.printer.destination.clear();
  const char* setting = std::getenv("QC_PRINTER");
  if (setting && std::strncmp(setting, "raw:", 4) == 0 && setting[4] != '\0') rt.printer.destination = setting + 4;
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
      row.erase(row.find_last_not_of(' ') + 1);
      out += row;
      appendLineEnd(p, out);
    }
    emit(rt, out);
    return;
  }

  std::string name;
  if (p.destination.empty()) {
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
        return e != 0 ? errorNumberForPath(e, name) : errorNumberForErrno(EIO);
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
