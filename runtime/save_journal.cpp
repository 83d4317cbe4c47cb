// The undo journal of a save. Its file starts with "QC-UNDO1"; each note
// follows as its length (4 bytes), an FNV-1a checksum of it (4 bytes) and
// the note itself:
//
//   kind (1) existed (1) length (8) offset (8) path length (4) path
//   kept-as length (4) kept-as, then the overwritten bytes to the end
//
// (numbers little-endian). A note is written and synced before the change it
// undoes; a note cut short by a crash fails its length or checksum, and so
// do all after it: their changes never happened.
#include "runtime/save_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <set>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/files_internal.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

constexpr std::string_view magic = "QC-UNDO1";
// A file up to this length has all of its content noted at its first
// overwrite, so later overwrites of the same save need no note.
constexpr long long wholeFileLimit = 65536;
// Of a bigger file, the blocks of this size that a save writes into.
constexpr long long blockSize = 65536;
constexpr std::string_view keptSuffix = ".del-";

using Note = SaveJournal::Note;

void putU32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putI64(std::string& s, long long v) {
  auto u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

bool getU32(std::string_view s, std::size_t& pos, std::uint32_t& v) {
  if (pos > s.size() || s.size() - pos < 4) return false;
  v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[pos + i])) << (8 * i);
  pos += 4;
  return true;
}

bool getI64(std::string_view s, std::size_t& pos, long long& v) {
  if (pos > s.size() || s.size() - pos < 8) return false;
  std::uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[pos + i])) << (8 * i);
  v = static_cast<long long>(u);
  pos += 8;
  return true;
}

bool getText(std::string_view s, std::size_t& pos, std::string& text) {
  std::uint32_t n = 0;
  if (!getU32(s, pos, n) || s.size() - pos < n) return false;  // getU32 left pos within s
  text.assign(s.substr(pos, n));
  pos += n;
  return true;
}

std::uint32_t checksum(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

std::string encode(const Note& n) {
  std::string p;
  p.push_back(n.kind);
  p.push_back(n.existed ? 1 : 0);
  putI64(p, n.length);
  putI64(p, n.offset);
  putU32(p, static_cast<std::uint32_t>(n.path.size()));
  p += n.path;
  putU32(p, static_cast<std::uint32_t>(n.keptAs.size()));
  p += n.keptAs;
  p += n.bytes;
  std::string framed;
  putU32(framed, static_cast<std::uint32_t>(p.size()));
  putU32(framed, checksum(p));
  return framed + p;
}

// The notes of a journal file's bytes, up to the first one cut short.
std::vector<Note> decode(std::string_view file) {
  std::vector<Note> notes;
  if (file.substr(0, magic.size()) != magic) return notes;
  std::size_t pos = magic.size();
  for (;;) {
    std::uint32_t size = 0, sum = 0;
    if (!getU32(file, pos, size) || !getU32(file, pos, sum) || file.size() - pos < size) break;
    std::string_view p = file.substr(pos, size);
    if (checksum(p) != sum) break;
    pos += size;
    Note n;
    std::size_t q = 0;
    if (p.size() < 2) break;
    n.kind = p[0];
    n.existed = p[1] != 0;
    q = 2;
    if (!getI64(p, q, n.length) || !getI64(p, q, n.offset) || !getText(p, q, n.path) || !getText(p, q, n.keptAs))
      break;
    if (n.kind != 'F' && n.kind != 'P' && n.kind != 'R') break;
    n.bytes.assign(p.substr(q));
    notes.push_back(std::move(n));
  }
  return notes;
}

int syncDescriptor(int fd) {
  while (::fdatasync(fd) != 0) {
    if (errno == EINTR) continue;
    if (errno == EINVAL || errno == EROFS) return 0;  // nothing to sync on this kind of file
    return errno;
  }
  return 0;
}

// Syncs the file or directory at `path`; a missing one needs nothing.
int syncPath(const std::string& path, bool directory) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
  if (fd < 0) return errno == ENOENT ? 0 : errno;
  int e = directory ? (::fsync(fd) == 0 || errno == EINVAL ? 0 : errno) : syncDescriptor(fd);
  ::close(fd);
  return e;
}

std::string parentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string absolutePath(const std::string& path) {
  std::error_code ec;
  auto a = std::filesystem::absolute(path, ec);
  return ec ? path : a.lexically_normal().string();
}

// The host path of the journal: its directory is found as every DOS-style
// name is, the journal itself is taken under the name given. Only a save
// makes it, always under that name, and looking for it without regard to
// case would read the whole data directory at every save while no journal
// is there.
std::string journalPath(std::string_view journalName) {
  const auto slash = journalName.find_last_of("\\/");
  if (slash == std::string_view::npos || slash + 1 == journalName.size()) return absolutePath(hostPath(journalName));
  const std::string dir = hostPath(journalName.substr(0, slash + 1));
  return absolutePath(dir + (dir.back() == '/' ? "" : "/") + std::string(journalName.substr(slash + 1)));
}

bool exists(const std::string& path) {
  struct stat sb {};
  return ::lstat(path.c_str(), &sb) == 0;
}

int readRange(int fd, long long offset, std::size_t size, std::string& out) {
  out.assign(size, ' ');
  std::size_t got = 0;
  while (got < size) {
    ssize_t r = ::pread(fd, out.data() + got, size - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  out.resize(got);
  return 0;
}

// Appends a note to the journal and syncs it, creating the journal at the
// save's first change. Returns 0 or the handler's error number.
int appendNote(Runtime& rt, Note note) {
  SaveJournal& j = rt.journal;
  if (j.fd < 0) {
    if (int e = stepBefore(rt)) return errorNumberForErrno(e);
    int fd = ::open(j.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return errorNumberForPath(errno, j.path);
    int e = writeAllAt(fd, magic.data(), magic.size(), 0);
    if (e == 0) e = syncDescriptor(fd);
    if (e == 0) e = syncPath(parentOf(j.path), true);
    if (e != 0) {
      ::close(fd);
      ::unlink(j.path.c_str());
      return errorNumberForErrno(e);
    }
    j.fd = fd;
    j.end = static_cast<long long>(magic.size());
    stepAfter(rt);
  }
  if (int e = stepBefore(rt)) return errorNumberForErrno(e);
  std::string bytes = encode(note);
  int e = writeAllAt(j.fd, bytes.data(), bytes.size(), static_cast<off_t>(j.end));
  if (e == 0) e = syncDescriptor(j.fd);
  if (e != 0) {
    while (::ftruncate(j.fd, static_cast<off_t>(j.end)) != 0 && errno == EINTR) {
    }
    return errorNumberForErrno(e);
  }
  j.end += static_cast<long long>(bytes.size());
  j.notes.push_back(std::move(note));
  stepAfter(rt);
  return 0;
}

// Undoes the notes, the last first. Returns 0 or the errno value of the
// step that failed (the undo can be carried out again from the start).
int undo(const std::vector<Note>& notes) {
  std::set<std::string> toSync, dirsToSync;
  for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
    const Note& n = *it;
    dirsToSync.insert(parentOf(n.path));
    if (n.kind == 'P') {
      int fd = ::open(n.path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) {
        if (errno == ENOENT) continue;  // gone: nothing to put back into
        return errno;
      }
      int e = writeAllAt(fd, n.bytes.data(), n.bytes.size(), static_cast<off_t>(n.offset));
      ::close(fd);
      if (e != 0) return e;
      toSync.insert(n.path);
    } else if (n.kind == 'R') {
      if (!exists(n.keptAs)) continue;  // the file was never put aside
      if (::rename(n.keptAs.c_str(), n.path.c_str()) != 0) return errno;
      dirsToSync.insert(parentOf(n.keptAs));
    } else if (n.existed) {
      int fd = ::open(n.path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) {
        if (errno == ENOENT) continue;
        return errno;
      }
      int e = 0;
      while (::ftruncate(fd, static_cast<off_t>(n.length)) != 0) {
        if (errno == EINTR) continue;
        e = errno;
        break;
      }
      ::close(fd);
      if (e != 0) return e;
      toSync.insert(n.path);
    } else {
      if (::unlink(n.path.c_str()) != 0 && errno != ENOENT) return errno;
    }
  }
  for (const std::string& f : toSync)
    if (int e = syncPath(f, false)) return e;
  for (const std::string& d : dirsToSync)
    if (int e = syncPath(d, true)) return e;
  return 0;
}

// The notes of a journal read back from the disk that concern files of the
// journal's own directory. The file could have been put there by anyone who
// may write to the data directory: a note naming any other file is not
// followed, so that a journal cannot make the program cut or remove files
// elsewhere.
std::vector<Note> confined(std::vector<Note> notes, const std::string& journalPath) {
  const std::string dir = parentOf(journalPath);
  const std::string keptPrefix = journalPath + std::string(keptSuffix);
  auto inside = [&](const std::string& p) {
    return parentOf(p) == dir && p.find("/..") == std::string::npos && p != journalPath;
  };
  std::vector<Note> kept;
  for (Note& n : notes) {
    if (!inside(n.path) || n.offset < 0 || n.length < 0) continue;
    if (n.kind == 'R' && (!inside(n.keptAs) || n.keptAs.compare(0, keptPrefix.size(), keptPrefix) != 0)) continue;
    kept.push_back(std::move(n));
  }
  return kept;
}

// Removes the journal file; returns 0 or the errno value.
int removeJournal(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
  return syncPath(parentOf(path), true);
}

// Files a finished save put aside and did not get to remove.
void removeLeftovers(const std::string& journalPath) {
  const std::string dir = parentOf(journalPath);
  const std::string prefix = journalPath.substr(journalPath.find_last_of('/') + 1) + std::string(keptSuffix);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name.substr(0, prefix.size()) == prefix) names.emplace_back(name);
  }
  ::closedir(d);
  for (const std::string& name : names) ::unlink((dir + "/" + name).c_str());
}

void reset(SaveJournal& j) {
  if (j.fd >= 0) ::close(j.fd);
  j.fd = -1;
  j.end = 0;
  j.notes.clear();
  j.files.clear();
  j.nextKept = 0;
}

SaveJournal::File* findFile(SaveJournal& j, const struct stat& sb, const std::string& path) {
  for (auto& f : j.files)
    if (f.inode != 0 && f.device == sb.st_dev && f.inode == sb.st_ino) return &f;
  for (auto& f : j.files)
    if (f.inode == 0 && f.path == path) {
      f.device = sb.st_dev;
      f.inode = sb.st_ino;
      return &f;
    }
  return nullptr;
}

}  // namespace

SaveJournal::~SaveJournal() {
  if (fd >= 0) ::close(fd);
}

int stepBefore(Runtime& rt) {
  ++rt.faults.steps;
  return rt.faults.before ? rt.faults.before(rt.faults.steps) : 0;
}

void stepAfter(Runtime& rt) {
  if (rt.faults.after) rt.faults.after(rt.faults.steps);
}

int noteBeforeWrite(Runtime& rt, const OpenFile& file, long long offset, std::size_t length) {
  SaveJournal& j = rt.journal;
  if (j.depth == 0 || !file.regular) return 0;
  struct stat sb {};
  if (::fstat(file.fd, &sb) != 0) return errorNumberForErrno(errno);
  const std::string path = absolutePath(file.hostPath);
  SaveJournal::File* f = findFile(j, sb, path);
  if (!f) {
    Note n;
    n.kind = 'F';
    n.path = path;
    n.existed = true;
    n.length = static_cast<long long>(sb.st_size);
    if (int e = appendNote(rt, n)) return e;
    j.files.push_back({path, sb.st_dev, sb.st_ino, true, static_cast<long long>(sb.st_size), false, {}});
    f = &j.files.back();
  }
  // Bytes beyond the original end go with the length; a file the save
  // created goes altogether.
  if (!f->existed || f->wholeKept || offset >= f->length) return 0;
  if (f->length <= wholeFileLimit) {
    Note n;
    n.kind = 'P';
    n.path = f->path;
    n.offset = 0;
    if (int e = readRange(file.fd, 0, static_cast<std::size_t>(f->length), n.bytes)) return errorNumberForErrno(e);
    if (int e = appendNote(rt, std::move(n))) return e;
    f->wholeKept = true;
    return 0;
  }
  // A bigger file: the blocks around the bytes written, each at its first
  // write, so that a page of records costs one note, not one per record.
  const long long end = std::min<long long>(offset + static_cast<long long>(length), f->length);
  const long long lastBlock = (end - 1) / blockSize;
  for (long long b = offset / blockSize; b <= lastBlock; ++b) {
    if (f->keptBlocks.count(b)) continue;
    long long runEnd = b;  // the run of blocks not noted yet
    while (runEnd < lastBlock && !f->keptBlocks.count(runEnd + 1)) ++runEnd;
    Note n;
    n.kind = 'P';
    n.path = f->path;
    n.offset = b * blockSize;
    const long long size = std::min((runEnd + 1) * blockSize, f->length) - n.offset;
    if (int e = readRange(file.fd, n.offset, static_cast<std::size_t>(size), n.bytes)) return errorNumberForErrno(e);
    if (int e = appendNote(rt, std::move(n))) return e;
    for (long long k = b; k <= runEnd; ++k) f->keptBlocks.insert(k);
    b = runEnd;
  }
  return 0;
}

int noteBeforeCreate(Runtime& rt, const std::string& hostPath) {
  SaveJournal& j = rt.journal;
  if (j.depth == 0) return 0;
  Note n;
  n.kind = 'F';
  n.path = absolutePath(hostPath);
  n.existed = false;
  if (int e = appendNote(rt, n)) return e;
  j.files.push_back({n.path, 0, 0, false, 0, false, {}});
  return 0;
}

int removeFileForSave(Runtime& rt, const std::string& hostPath) {
  SaveJournal& j = rt.journal;
  if (j.depth == 0) {
    if (int e = stepBefore(rt)) return errorNumberForErrno(e);
    if (::unlink(hostPath.c_str()) != 0) return errorNumberForPath(errno, hostPath);
    stepAfter(rt);
    return 0;
  }
  if (!exists(hostPath)) return errorNumberForPath(ENOENT, hostPath);
  Note n;
  n.kind = 'R';
  n.path = absolutePath(hostPath);
  do {
    n.keptAs = j.path + std::string(keptSuffix) + std::to_string(++j.nextKept);
  } while (exists(n.keptAs));
  const std::string from = n.path, to = n.keptAs;
  if (int e = appendNote(rt, std::move(n))) return e;
  if (int e = stepBefore(rt)) return errorNumberForErrno(e);
  if (::rename(from.c_str(), to.c_str()) != 0) {
    int e = errno;
    // On another file system than the journal's the file cannot wait: it goes now.
    if (e != EXDEV) return errorNumberForPath(e, from);
    if (::unlink(from.c_str()) != 0) return errorNumberForPath(errno, from);
  }
  stepAfter(rt);
  return 0;
}

void beginSave(Runtime& rt, std::string_view journalName) {
  SaveJournal& j = rt.journal;
  if (j.depth++ > 0) return;
  reset(j);
  j.path = journalPath(journalName);
  // A journal still there was left by a save that could not be rolled back.
  if (exists(j.path)) recoverSave(rt, journalName);
}

void commitSave(Runtime& rt) {
  SaveJournal& j = rt.journal;
  if (j.fd < 0) {
    reset(j);
    return;
  }
  bool done = attempt(rt, [&] {
    std::set<std::string> dirs{parentOf(j.path)};
    for (const auto& f : j.files) {
      dirs.insert(parentOf(f.path));
      if (int e = stepBefore(rt)) return errorNumberForErrno(e);
      if (int e = syncPath(f.path, false)) return errorNumberForErrno(e);
      stepAfter(rt);
    }
    for (const std::string& d : dirs)
      if (int e = syncPath(d, true)) return errorNumberForErrno(e);
    // The save is done once its journal is gone.
    if (int e = stepBefore(rt)) return errorNumberForErrno(e);
    if (int e = removeJournal(j.path)) return errorNumberForErrno(e);
    stepAfter(rt);
    return 0;
  });
  if (!done) {
    // The handler gave the commit up: the save did not happen.
    rollBackSave(rt);
    return;
  }
  for (const Note& n : j.notes)
    if (n.kind == 'R') ::unlink(n.keptAs.c_str());
  reset(j);
}

void rollBackSave(Runtime& rt) {
  SaveJournal& j = rt.journal;
  if (j.fd >= 0 && undo(j.notes) == 0) {
    if (removeJournal(j.path) == 0) removeLeftovers(j.path);
  }
  reset(j);
}

bool recoverSave(Runtime& rt, std::string_view journalName) {
  const std::string path = journalPath(journalName);
  bool rolledBack = false;
  if (exists(path)) {
    attempt(rt, [&] {
      int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return errno == ENOENT ? 0 : errorNumberForPath(errno, path);
      std::string bytes;
      struct stat sb {};
      int e = ::fstat(fd, &sb) == 0 ? readRange(fd, 0, static_cast<std::size_t>(sb.st_size), bytes) : errno;
      ::close(fd);
      if (e == 0) e = undo(confined(decode(bytes), path));
      if (e == 0) e = removeJournal(path);
      if (e != 0) return errorNumberForErrno(e);
      rolledBack = true;
      return 0;
    });
  }
  removeLeftovers(path);
  return rolledBack;
}

SaveScope::SaveScope(Runtime& rt, std::string_view journalName) : rt_(rt) { beginSave(rt, journalName); }

SaveScope::~SaveScope() {
  SaveJournal& j = rt_.journal;
  if (j.depth == 1 && !done_) rollBackSave(rt_);
  if (j.depth > 0) --j.depth;
}

void SaveScope::commit() {
  if (done_) return;
  if (rt_.journal.depth == 1) commitSave(rt_);
  done_ = true;
}

}  // namespace rt
