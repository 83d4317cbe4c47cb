// Record files, sequential text files and DOS-style file names on the host
// file system. Every failure goes to the handler with the number of
// errorNumberForErrno (errors.cpp); the operations repeat the failed step on
// ErrorAction::Retry and give up on Resume (reads then give blanks or an
// empty text).
#include "runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "runtime/files_internal.h"
#include "runtime/runtime.h"
#include "runtime/ui/text.h"

namespace rt {

OpenFile::~OpenFile() {
  if (fd >= 0) ::close(fd);
}

namespace {

constexpr int maxHandle = 255;
constexpr char endOfFileCharacter = 26;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool sameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ui::upperCase(a[i]) != ui::upperCase(b[i])) return false;
  return true;
}

bool entryExists(const std::string& path) {
  struct stat sb {};
  return ::lstat(path.c_str(), &sb) == 0;
}

std::string joined(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The entry of `dir` that `name` stands for: the exact name when it exists,
// else the first (in byte order) that matches without regard to case, else
// the name as given. `exists` tells whether the entry is there.
std::string matchEntry(const std::string& dir, const std::string& name, bool& exists) {
  exists = true;
  if (entryExists(joined(dir, name))) return name;
  std::error_code ec;
  std::filesystem::directory_iterator it(dir.empty() ? std::string(".") : dir, ec);
  std::string best;
  bool found = false;
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (sameNoCase(entry, name) && (!found || entry < best)) {
      best = entry;
      found = true;
    }
  }
  if (found) return best;
  exists = false;
  return name;
}

bool parentMissing(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string parent = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
  struct stat sb {};
  return ::stat(parent.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode);
}

// The host path of a name the programs give, or the error number of a name
// that cannot stand for a file.
int resolve(std::string_view dosName, std::string& path) {
  if (dosName.empty() || dosName.find('\0') != std::string_view::npos) return err::badFileName;
  path = hostPath(dosName);
  return 0;
}

int openRetrying(const std::string& path, int flags, mode_t mode = 0666) {
  for (;;) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Fills [from, to) with blanks.
int writeBlanks(int fd, off_t from, off_t to) {
  static const std::string blanks(65536, ' ');
  while (from < to) {
    auto chunk = static_cast<std::size_t>(std::min<off_t>(to - from, static_cast<off_t>(blanks.size())));
    if (int e = writeAllAt(fd, blanks.data(), chunk, from)) return e;
    from += static_cast<off_t>(chunk);
  }
  return 0;
}

OpenFile* findFile(Runtime& rt, int handle) {
  auto it = rt.files.find(handle);
  return it == rt.files.end() ? nullptr : it->second.get();
}

// The open file of `handle` in `mode`, or the error number: 52 for a handle
// that is not open, 54 for one open in another mode.
int lookUp(Runtime& rt, int handle, OpenFile::Mode mode, OpenFile*& file) {
  file = findFile(rt, handle);
  if (!file) return err::badFileNumber;
  if (file->mode != mode) return err::badFileMode;
  return 0;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool validHandle(int handle) { return handle >= 1 && handle <= maxHandle; }

// Syncs a written regular file; returns 0 or the error number.
int syncFile(const OpenFile& f) {
  if (!f.written || !f.regular || f.fd < 0) return 0;
  while (::fdatasync(f.fd) != 0) {
    if (errno == EINTR) continue;
    if (errno == EINVAL || errno == EROFS) return 0;  // nothing to sync on this kind of file
    return errorNumberForErrno(errno);
  }
  return 0;
}

// Takes the open descriptor into the entry as a file of `mode`; a directory
// is refused. Returns 0 or the error number.
int adopt(OpenFile& f, int fd, OpenFile::Mode mode) {
  f.fd = fd;
  struct stat sb {};
  if (::fstat(fd, &sb) != 0) return errorNumberForErrno(errno);
  if (S_ISDIR(sb.st_mode)) return err::pathFileAccess;
  f.regular = S_ISREG(sb.st_mode);
  f.mode = mode;
  return 0;
}

// Opens `dosName` into `handle` (closed first); `fill` opens the host file
// into the new entry and returns 0 or the error number.
template <class Fill>
void openInto(Runtime& rt, int handle, std::string_view dosName, Fill&& fill) {
  if (!validHandle(handle)) {
    attempt(rt, [] { return err::badFileNumber; });
    return;
  }
  closeFile(rt, handle);
  std::unique_ptr<OpenFile> file;
  bool ok = attempt(rt, [&] {
    file = std::make_unique<OpenFile>();
    std::string path;
    if (int e = resolve(dosName, path)) return e;
    file->hostPath = path;
    return fill(*file);
  });
  if (ok) rt.files[handle] = std::move(file);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The next value of a sequential text from `pos`, which moves past the value
// and its delimiter (a comma or a line end: CR LF, LF or CR).
std::string nextValue(const std::string& t, std::size_t& pos) {
  std::size_t p = pos;
  while (p < t.size() && isBlank(t[p])) ++p;
  std::string value;
  if (p < t.size() && t[p] == '"') {
    std::size_t start = ++p;
    while (p < t.size() && t[p] != '"' && !isLineEnd(t[p])) ++p;
    value = t.substr(start, p - start);
    if (p < t.size() && t[p] == '"') ++p;
    while (p < t.size() && t[p] != ',' && !isLineEnd(t[p])) ++p;  // anything after the closing quote
  } else {
    std::size_t start = p;
    while (p < t.size() && t[p] != ',' && !isLineEnd(t[p])) ++p;
    std::size_t end = p;
    while (end > start && isBlank(t[end - 1])) --end;
    value = t.substr(start, end - start);
  }
  if (p < t.size()) {
    if (t[p] == ',' || t[p] == '\n') {
      ++p;
    } else if (t[p] == '\r') {
      ++p;
      if (p < t.size() && t[p] == '\n') ++p;
    }
  }
  pos = p;
  return value;
}

}  // namespace

int writeAllAt(int fd, const char* data, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t w = ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (w == 0) return EIO;
    done += static_cast<std::size_t>(w);
  }
  return 0;
}

int errorNumberForPath(int errnoValue, const std::string& path) {
  return errorNumberForErrno(errnoValue, errnoValue == ENOENT && parentMissing(path));
}

std::string hostPath(std::string_view dosName) {
  if (dosName.empty()) return {};
  std::string_view s = dosName;
  if (s.size() >= 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')))
    s.remove_prefix(2);
  const bool absolute = !s.empty() && isSeparator(s.front());

  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSeparator(s[i])) ++i;
    std::size_t start = i;
    while (i < s.size() && !isSeparator(s[i])) ++i;
    if (i > start) parts.emplace_back(s.substr(start, i - start));
  }

  std::string out = absolute ? "/" : "";
  bool exists = true;  // everything resolved so far is there
  for (const std::string& part : parts) {
    std::string name = part;
    if (part == "." || part == "..") {
      out = joined(out, name);
      exists = exists && entryExists(out);
      continue;
    }
    if (exists) name = matchEntry(out, part, exists);
    out = joined(out, name);
  }
  if (out.empty()) out = ".";  // a drive letter alone: the current directory
  return out;
}

void openRecordFile(Runtime& rt, int handle, std::string_view name, int recordLength) {
  if (recordLength < 1 || recordLength > maxRecordLength) {
    attempt(rt, [] { return err::illegalFunctionCall; });
    return;
  }
  openInto(rt, handle, name, [&](OpenFile& f) {
    int fd = -1;
    if (entryExists(f.hostPath)) {
      fd = openRetrying(f.hostPath, O_RDWR);
    } else {
      // A file this open creates: a save takes it away again when it is rolled back.
      if (int e = noteBeforeCreate(rt, f.hostPath)) return e;
      if (int e = stepBefore(rt)) return errorNumberForErrno(e);
      fd = openRetrying(f.hostPath, O_RDWR | O_CREAT);
      if (fd >= 0) stepAfter(rt);
    }
    if (fd < 0) {
      int e = errno;
      // A file we may only read (a table installed read-only) still opens;
      // writing to it raises error 70.
      if (e == EACCES || e == EPERM || e == EROFS) fd = openRetrying(f.hostPath, O_RDONLY);
      if (fd < 0) return errorNumberForPath(e, f.hostPath);
      f.readOnly = true;
    }
    if (int e = adopt(f, fd, OpenFile::Mode::Record)) return e;
    f.recordLength = recordLength;
    return 0;
  });
}

std::string readRecord(Runtime& rt, int handle, long n) {
  std::string record;
  bool ok = attempt(rt, [&] {
    OpenFile* f = nullptr;
    if (int e = lookUp(rt, handle, OpenFile::Mode::Record, f)) return e;
    if (n < 1 || n > maxRecordNumber) return err::badRecordNumber;
    const auto length = static_cast<std::size_t>(f->recordLength);
    record.assign(length, ' ');
    const off_t offset = static_cast<off_t>(n - 1) * f->recordLength;
    std::size_t got = 0;
    while (got < length) {
      ssize_t r = ::pread(f->fd, record.data() + got, length - got, offset + static_cast<off_t>(got));
      if (r < 0) {
        if (errno == EINTR) continue;
        return errorNumberForErrno(errno);
      }
      if (r == 0) break;  // the rest stays blank
      got += static_cast<std::size_t>(r);
    }
    return 0;
  });
  if (!ok) {
    OpenFile* f = findFile(rt, handle);
    return std::string(f ? static_cast<std::size_t>(f->recordLength) : 0, ' ');
  }
  return record;
}

namespace {

// Records n, n + 1, ... of the handle's file in one write: `bytes` fitted to
// one record (`run` false) or padded to whole records (`run` true).
int writeRecordsAt(Runtime& rt, int handle, long n, std::string_view bytes, bool run) {
  OpenFile* f = nullptr;
  if (int e = lookUp(rt, handle, OpenFile::Mode::Record, f)) return e;
  const auto length = static_cast<std::size_t>(f->recordLength);
  const long count = run ? static_cast<long>(std::max<std::size_t>(1, (bytes.size() + length - 1) / length)) : 1;
  if (n < 1 || n > maxRecordNumber || count > maxRecordNumber - n + 1) return err::badRecordNumber;
  if (f->readOnly) {
    // Opened while write-protected: once the protection is gone (the
    // user put it right and retries), the file is opened for writing.
    int fd = openRetrying(f->hostPath, O_RDWR);
    if (fd < 0) return errorNumberForPath(errno, f->hostPath);
    struct stat was {
    }, now{};
    if (::fstat(f->fd, &was) != 0 || ::fstat(fd, &now) != 0 || !sameFile(was, now)) {
      ::close(fd);  // the name stands for another file now
      return err::permissionDenied;
    }
    ::close(f->fd);
    f->fd = fd;
    f->readOnly = false;
  }
  std::string record(bytes.substr(0, std::min(bytes.size(), length * static_cast<std::size_t>(count))));
  record.resize(length * static_cast<std::size_t>(count), ' ');
  const off_t offset = static_cast<off_t>(n - 1) * f->recordLength;

  off_t oldLength = 0;
  if (f->regular) {
    struct stat sb {};
    if (::fstat(f->fd, &sb) != 0) return errorNumberForErrno(errno);
    oldLength = sb.st_size;
  }
  const off_t from = std::min(offset, oldLength);  // a gap before the record is written too
  if (int e = noteBeforeWrite(rt, *f, from, static_cast<std::size_t>(offset - from) + record.size())) return e;
  if (int e = stepBefore(rt)) return errorNumberForErrno(e);
  int e = 0;
  if (f->regular && offset > oldLength) e = writeBlanks(f->fd, oldLength, offset);
  if (e == 0) e = writeAllAt(f->fd, record.data(), record.size(), offset);
  if (e != 0) {
    // No partial record stays behind: what this write added is cut off.
    struct stat now {};
    if (f->regular && ::fstat(f->fd, &now) == 0 && now.st_size > oldLength) {
      while (::ftruncate(f->fd, oldLength) != 0 && errno == EINTR) {
      }
    }
    return errorNumberForErrno(e);
  }
  f->written = true;
  stepAfter(rt);
  return 0;
}

}  // namespace

void writeRecord(Runtime& rt, int handle, long n, std::string_view bytes) {
  attempt(rt, [&] { return writeRecordsAt(rt, handle, n, bytes, false); });
}

void writeRecords(Runtime& rt, int handle, long n, std::string_view bytes) {
  attempt(rt, [&] { return writeRecordsAt(rt, handle, n, bytes, true); });
}

long fileLength(Runtime& rt, int handle) {
  long length = 0;
  attempt(rt, [&] {
    OpenFile* f = findFile(rt, handle);
    if (!f) return err::badFileNumber;
    struct stat sb {};
    if (::fstat(f->fd, &sb) != 0) return errorNumberForErrno(errno);
    length = static_cast<long>(sb.st_size);
    return 0;
  });
  return length;
}

void closeFile(Runtime& rt, int handle) {
  // Closing a handle that is not open does nothing.
  if (!findFile(rt, handle)) return;
  attempt(rt, [&] {
    OpenFile* f = findFile(rt, handle);
    return f ? syncFile(*f) : 0;
  });
  rt.files.erase(handle);
}

void closeAllFiles(Runtime& rt) {
  // Used on the way out (ending, handing over): a failing sync is not
  // reported, the data were written to the system already.
  for (auto& [handle, file] : rt.files) (void)syncFile(*file);
  rt.files.clear();
}

void openInput(Runtime& rt, int handle, std::string_view name) {
  openInto(rt, handle, name, [&](OpenFile& f) {
    int fd = openRetrying(f.hostPath, O_RDONLY);
    if (fd < 0) return errorNumberForPath(errno, f.hostPath);
    if (int e = adopt(f, fd, OpenFile::Mode::Input)) return e;
    std::string text;
    char buffer[8192];
    for (;;) {
      ssize_t r = ::read(fd, buffer, sizeof buffer);
      if (r < 0) {
        if (errno == EINTR) continue;
        return errorNumberForErrno(errno);
      }
      if (r == 0) break;
      text.append(buffer, static_cast<std::size_t>(r));
    }
    // The end-of-file character ends the text wherever it stands.
    if (auto eof = text.find(endOfFileCharacter); eof != std::string::npos) text.resize(eof);
    f.inputText = std::move(text);
    f.inputPos = 0;
    return 0;
  });
}

std::string inputValue(Runtime& rt, int handle) {
  std::string value;
  bool ok = attempt(rt, [&] {
    OpenFile* f = nullptr;
    if (int e = lookUp(rt, handle, OpenFile::Mode::Input, f)) return e;
    if (f->inputPos >= f->inputText.size()) return err::inputPastEnd;
    value = nextValue(f->inputText, f->inputPos);
    return 0;
  });
  return ok ? value : std::string();
}

bool atEndOfFile(Runtime& rt, int handle) {
  bool atEnd = true;
  attempt(rt, [&] {
    OpenFile* f = nullptr;
    if (int e = lookUp(rt, handle, OpenFile::Mode::Input, f)) return e;
    atEnd = f->inputPos >= f->inputText.size();
    return 0;
  });
  return atEnd;
}

void openOutput(Runtime& rt, int handle, std::string_view name) {
  openInto(rt, handle, name, [&](OpenFile& f) {
    if (int e = stepBefore(rt)) return errorNumberForErrno(e);
    int fd = openRetrying(f.hostPath, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return errorNumberForPath(errno, f.hostPath);
    stepAfter(rt);
    if (int e = adopt(f, fd, OpenFile::Mode::Output)) return e;
    f.written = true;
    return 0;
  });
}

void deleteFile(Runtime& rt, std::string_view name) {
  attempt(rt, [&] {
    std::string path;
    if (int e = resolve(name, path)) return e;
    struct stat target {};
    if (::lstat(path.c_str(), &target) == 0) {
      for (const auto& [handle, file] : rt.files) {
        struct stat held {};
        if (file->fd >= 0 && ::fstat(file->fd, &held) == 0 && sameFile(held, target)) return err::fileAlreadyOpen;
      }
    }
    return removeFileForSave(rt, path);
  });
}

bool fileExists(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  struct stat st {};
  return ::stat(hostPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string readWholeFile(Runtime& rt, std::string_view name) {
  std::string text;
  bool ok = attempt(rt, [&] {
    std::string path;
    if (int e = resolve(name, path)) return e;
    int fd = openRetrying(path, O_RDONLY);
    if (fd < 0) return errorNumberForPath(errno, path);
    text.clear();
    char buffer[8192];
    int failure = 0;
    for (;;) {
      ssize_t r = ::read(fd, buffer, sizeof buffer);
      if (r < 0) {
        if (errno == EINTR) continue;
        failure = errorNumberForErrno(errno);
        break;
      }
      if (r == 0) break;
      text.append(buffer, static_cast<std::size_t>(r));
    }
    ::close(fd);
    return failure;
  });
  return ok ? text : std::string();
}

void replaceFile(Runtime& rt, std::string_view name, std::string_view bytes) {
  attempt(rt, [&] {
    std::string path;
    if (int e = resolve(name, path)) return e;
    std::string temporary = path + ".new";
    if (int e = stepBefore(rt)) return errorNumberForErrno(e);
    int fd = openRetrying(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return errorNumberForPath(errno, temporary);
    int e = writeAllAt(fd, bytes.data(), bytes.size(), 0);
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) e = errno;
    if (e != 0) {
      ::unlink(temporary.c_str());
      return errorNumberForErrno(e);
    }
    stepAfter(rt);
    return 0;
  });
}

}  // namespace rt
