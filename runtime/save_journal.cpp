// The undo journal of a save. Its file starts with "QC-UNDO2"; each note
// follows as its length (4 bytes), an FNV-1a checksum of it (4 bytes) and
// the note itself:
//
//   kind (1) existed (1) length (8) offset (8) name length (4) name
//   kept-as length (4) kept-as, then the overwritten bytes to the end
//
// (numbers little-endian). Names are those of files in the journal's own
// directory. A note is written and synced before the change it undoes; a
// note cut short by a crash fails its length or checksum, and so do all
// after it: their changes never happened. A journal of the first layout
// ("QC-UNDO1") names the same files by the absolute paths the program used
// then; only their last parts are taken, in the journal's directory.
//
// The journal read back at a start may have been put there by anyone who
// can write the data directory. Before anything is undone every note is
// checked: names of plain files of that directory, lengths and offsets a
// record file can have, bytes within the length the file had, and every
// file it names either missing or a regular file (never followed through a
// symbolic link). Files are then opened through the directory's descriptor
// without following links and checked to be regular on the descriptor. A
// journal that fails is left as it is, and so is every file it put aside.
#include "runtime/save_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/files_internal.h"
#include "runtime/runtime.h"

namespace rt {

namespace {

constexpr std::string_view magic = "QC-UNDO2";
constexpr std::string_view firstMagic = "QC-UNDO1";
// A file up to this length has all of its content noted at its first
// overwrite, so later overwrites of the same save need no note.
constexpr long long wholeFileLimit = 65536;
// Of a bigger file, the blocks of this size that a save writes into.
constexpr long long blockSize = 65536;
// A save notes a few blocks of a few files; no journal of one comes near this.
constexpr long long largestJournal = 64LL << 20;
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

std::string lastPart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The notes of a journal file's bytes, up to the first one cut short. A
// whole note that is no note of a save makes the journal damaged.
struct Decoded {
  bool damaged = false;
  std::vector<Note> notes;
};

Decoded decode(std::string_view file) {
  Decoded d;
  const bool first = file.substr(0, firstMagic.size()) == firstMagic;
  if (!first && file.substr(0, magic.size()) != magic) {
    // The journal is created with its heading synced before any note: a
    // crash in between leaves it empty, cut short or (on some file systems)
    // zeros, and nothing was changed.
    const bool unwritten =
        file.size() <= magic.size() &&
        (magic.substr(0, file.size()) == file || std::all_of(file.begin(), file.end(), [](char c) { return c == 0; }));
    d.damaged = !unwritten;
    return d;
  }
  std::size_t pos = magic.size();
  for (;;) {
    std::uint32_t size = 0, sum = 0;
    if (!getU32(file, pos, size) || !getU32(file, pos, sum) || file.size() - pos < size) break;
    std::string_view p = file.substr(pos, size);
    if (checksum(p) != sum) break;
    pos += size;
    Note n;
    std::size_t q = 2;
    if (p.size() < q || !getI64(p, q, n.length) || !getI64(p, q, n.offset) || !getText(p, q, n.path) ||
        !getText(p, q, n.keptAs) || (p[0] != 'F' && p[0] != 'P' && p[0] != 'R')) {
      d.damaged = true;
      return d;
    }
    n.kind = p[0];
    n.existed = p[1] != 0;
    n.bytes.assign(p.substr(q));
    if (first) {
      // Absolute paths then: the files of the journal's directory by name.
      if (n.path.empty() || n.path.front() != '/') {
        d.damaged = true;
        return d;
      }
      n.path = lastPart(n.path);
      if (!n.keptAs.empty()) n.keptAs = lastPart(n.keptAs);
    }
    d.notes.push_back(std::move(n));
  }
  return d;
}

int syncDescriptor(int fd) {
  while (::fdatasync(fd) != 0) {
    if (errno == EINTR) continue;
    if (errno == EINVAL || errno == EROFS) return 0;  // nothing to sync on this kind of file
    return errno;
  }
  return 0;
}

int syncDirectory(int dirFd) {
  if (::fsync(dirFd) == 0 || errno == EINVAL || errno == EROFS) return 0;
  return errno;
}

// Opens a file of the directory without following a symbolic link, and
// only if it is a regular file. Returns the descriptor or -errno (-ENOENT
// when missing, -EPERM for something that is not a regular file).
int openRegularAt(int dirFd, const std::string& name, int flags) {
  int fd = -1;
  do {
    fd = ::openat(dirFd, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == ELOOP ? -EPERM : -errno;
  struct stat sb {};
  if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    ::close(fd);
    return -EPERM;
  }
  // Back to blocking for the reads and writes.
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

// Syncs a file of the directory; a missing one needs nothing.
int syncAt(int dirFd, const std::string& name) {
  int fd = openRegularAt(dirFd, name, O_RDONLY);
  if (fd == -ENOENT) return 0;
  if (fd < 0) return -fd;
  int e = syncDescriptor(fd);
  ::close(fd);
  return e;
}

std::string parentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The host path of the journal: its directory is found as every DOS-style
// name is, the journal itself is taken under the name given. Only a save
// makes it, always under that name, and looking for it without regard to
// case would read the whole data directory at every save while no journal
// is there.
std::string journalPath(std::string_view journalName) {
  const auto slash = journalName.find_last_of("\\/");
  if (slash == std::string_view::npos || slash + 1 == journalName.size()) return hostPath(journalName);
  const std::string dir = hostPath(journalName.substr(0, slash + 1));
  return dir + (dir.back() == '/' ? "" : "/") + std::string(journalName.substr(slash + 1));
}

int openDirectory(const std::string& path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? -errno : fd;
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

bool isKeptName(std::string_view name, std::string_view journal) {
  const std::string prefix = std::string(journal) + std::string(keptSuffix);
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
  return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// A name of a data file of the directory: no path, nothing of the journal's.
bool isDataName(std::string_view name, std::string_view journal) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos && name.substr(0, journal.size()) != journal;
}

// Why the notes read back cannot all be followed, or "" when they can:
// each must be a change a save of the directory's record files makes.
std::string checkNotes(const std::vector<Note>& notes, const std::string& journal) {
  std::map<std::string, const Note*> firstChange;
  for (const Note& n : notes) {
    if (!isDataName(n.path, journal)) return "Bad File Names";
    if (n.kind == 'R') {
      if (!isKeptName(n.keptAs, journal)) return "Bad File Names";
    } else if (!n.keptAs.empty()) {
      return "Damaged";
    }
    if (n.kind == 'F') {
      if (n.length < 0 || n.length > largestRecordFile || (!n.existed && n.length != 0)) return "Damaged";
      firstChange.emplace(n.path, &n);
    }
    if (n.kind == 'P') {
      auto f = firstChange.find(n.path);
      const long long size = static_cast<long long>(n.bytes.size());
      if (f == firstChange.end() || !f->second->existed || n.offset < 0 || n.offset > f->second->length ||
          size > f->second->length - n.offset)
        return "Damaged";
    }
  }
  return {};
}

// What undoing the notes finds, checked before anything is changed: the
// files named are missing or regular files, and no file is made longer by
// cutting it back (a save only ever makes files longer).
std::string checkFiles(int dirFd, const std::vector<Note>& notes) {
  std::map<std::string, std::optional<long long>> size;  // as the undo leaves them
  auto look = [&](const std::string& name, std::optional<long long>& out) -> bool {
    auto it = size.find(name);
    if (it != size.end()) {
      out = it->second;
      return true;
    }
    struct stat sb {};
    if (::fstatat(dirFd, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return false;
      out.reset();
    } else if (!S_ISREG(sb.st_mode)) {
      return false;
    } else {
      out = static_cast<long long>(sb.st_size);
    }
    size[name] = out;
    return true;
  };
  for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
    const Note& n = *it;
    std::optional<long long> now;
    if (!look(n.path, now)) return "Names a Non-File";
    if (n.kind == 'P') {
      if (now) size[n.path] = std::max(*now, n.offset + static_cast<long long>(n.bytes.size()));
    } else if (n.kind == 'R') {
      std::optional<long long> kept;
      if (!look(n.keptAs, kept)) return "Names a Non-File";
      if (kept) {
        size[n.path] = kept;
        size[n.keptAs].reset();
      }
    } else if (n.existed) {
      if (now && *now < n.length) return "Cannot Be Undone";
      if (now) size[n.path] = n.length;
    } else {
      size[n.path].reset();
    }
  }
  return {};
}

// Undoes the notes, the last first, in the directory. Returns 0 or the
// errno value of the step that failed (the undo can be carried out again
// from the start); EPERM when a file turned out not to be a regular one.
int undo(int dirFd, const std::vector<Note>& notes) {
  std::set<std::string> toSync;
  for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
    const Note& n = *it;
    if (n.kind == 'P') {
      int fd = openRegularAt(dirFd, n.path, O_WRONLY);
      if (fd == -ENOENT) continue;  // gone: nothing to put back into
      if (fd < 0) return -fd;
      int e = writeAllAt(fd, n.bytes.data(), n.bytes.size(), static_cast<off_t>(n.offset));
      ::close(fd);
      if (e != 0) return e;
      toSync.insert(n.path);
    } else if (n.kind == 'R') {
      struct stat sb {};
      if (::fstatat(dirFd, n.keptAs.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) continue;  // the file was never put aside
        return errno;
      }
      if (!S_ISREG(sb.st_mode)) return EPERM;
      if (::renameat(dirFd, n.keptAs.c_str(), dirFd, n.path.c_str()) != 0) return errno;
    } else if (n.existed) {
      int fd = openRegularAt(dirFd, n.path, O_WRONLY);
      if (fd == -ENOENT) continue;
      if (fd < 0) return -fd;
      struct stat sb {};
      int e = ::fstat(fd, &sb) == 0 ? 0 : errno;
      // Cut back, never lengthened.
      while (e == 0 && sb.st_size > n.length && ::ftruncate(fd, static_cast<off_t>(n.length)) != 0) {
        if (errno != EINTR) e = errno;
      }
      ::close(fd);
      if (e != 0) return e;
      toSync.insert(n.path);
    } else {
      if (::unlinkat(dirFd, n.path.c_str(), 0) != 0 && errno != ENOENT) return errno;
    }
  }
  for (const std::string& f : toSync)
    if (int e = syncAt(dirFd, f)) return e;
  return syncDirectory(dirFd);
}

// Removes the journal file; returns 0 or the errno value.
int removeJournal(int dirFd, const std::string& name) {
  if (::unlinkat(dirFd, name.c_str(), 0) != 0 && errno != ENOENT) return errno;
  return syncDirectory(dirFd);
}

// Files a finished save put aside and did not get to remove: only names of
// that exact form.
void removeLeftovers(int dirFd, const std::string& journal) {
  int copy = ::dup(dirFd);
  if (copy < 0) return;
  DIR* d = ::fdopendir(copy);
  if (!d) {
    ::close(copy);
    return;
  }
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    if (isKeptName(e->d_name, journal)) names.emplace_back(e->d_name);
  }
  ::closedir(d);
  for (const std::string& name : names) ::unlinkat(dirFd, name.c_str(), 0);
}

void reset(SaveJournal& j) {
  if (j.fd >= 0) ::close(j.fd);
  if (j.dirFd >= 0) ::close(j.dirFd);
  j.fd = -1;
  j.dirFd = -1;
  j.end = 0;
  j.changed = false;
  j.direct = false;
  j.directSynced = false;
  j.notes.clear();
  j.files.clear();
  j.nextKept = 0;
}

SaveJournal::File* findFile(SaveJournal& j, const struct stat& sb) {
  for (auto& f : j.files)
    if (f.inode != 0 && f.device == sb.st_dev && f.inode == sb.st_ino) return &f;
  return nullptr;
}

// A file the save created, found by its name once it is there.
SaveJournal::File* findCreatedFile(SaveJournal& j, const struct stat& sb, const std::string& name) {
  for (auto& f : j.files)
    if (f.inode == 0 && f.path == name) {
      f.device = sb.st_dev;
      f.inode = sb.st_ino;
      return &f;
    }
  return nullptr;
}

// The journal's directory, opened at the save's first change.
int openSaveDirectory(SaveJournal& j) {
  if (j.dirFd >= 0) return 0;
  const std::string dir = parentOf(j.path);
  int fd = openDirectory(dir);
  if (fd < 0) return errorNumberForPath(-fd, j.path);
  j.dirFd = fd;
  return 0;
}

// The name in the journal's directory of a data file the save changes, or
// "" when the file is somewhere else.
std::string nameInDirectory(const SaveJournal& j, const std::string& hostPath) {
  struct stat dir {
  }, parent{};
  if (::fstat(j.dirFd, &dir) != 0 || ::stat(parentOf(hostPath).c_str(), &parent) != 0) return {};
  if (dir.st_dev != parent.st_dev || dir.st_ino != parent.st_ino) return {};
  std::string name = lastPart(hostPath);
  return isDataName(name, j.name) ? name : std::string();
}

// What recovering from the journal found, before the user is told.
struct Found {
  Recovery outcome = Recovery::Nothing;
  std::string refusal;  // why a journal is not followed
};

// Rolls the journal of the directory back. Returns 0 or the handler's
// error number of a disk step that failed (to be tried again).
int recoverAt(const std::string& path, Found& found) {
  found = {};
  const std::string name = lastPart(path);
  int dirFd = openDirectory(parentOf(path));
  // No directory yet: no journal either; the file services report it.
  if (dirFd < 0) return 0;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closeDir{dirFd};
  struct stat sb {};
  if (::fstatat(dirFd, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return errorNumberForPath(errno, path);
    removeLeftovers(dirFd, name);
    return 0;
  }
  // Nothing but a regular file is opened (a device could act on the open).
  if (!S_ISREG(sb.st_mode)) {
    found = {Recovery::Refused, "Not a File"};
    return 0;
  }
  int fd = openRegularAt(dirFd, name, O_RDONLY);
  if (fd == -ENOENT) return 0;  // removed meanwhile
  if (fd == -EPERM) {
    found = {Recovery::Refused, "Not a File"};
    return 0;
  }
  if (fd < 0) return errorNumberForPath(-fd, path);
  std::string bytes;
  int e = ::fstat(fd, &sb) != 0 ? errno : 0;
  if (e == 0 && sb.st_size > largestJournal) {
    ::close(fd);
    found = {Recovery::Refused, "Too Large"};
    return 0;
  }
  if (e == 0) e = readRange(fd, 0, static_cast<std::size_t>(sb.st_size), bytes);
  ::close(fd);
  if (e != 0) return errorNumberForErrno(e);
  Decoded d = decode(bytes);
  if (d.damaged) {
    found = {Recovery::Refused, "Damaged"};
    return 0;
  }
  std::string why = checkNotes(d.notes, name);
  if (why.empty()) why = checkFiles(dirFd, d.notes);
  if (!why.empty()) {
    found = {Recovery::Refused, why};
    return 0;
  }
  e = undo(dirFd, d.notes);
  if (e == EPERM) {
    found = {Recovery::Refused, "Cannot Be Undone"};
    return 0;
  }
  if (e == 0) e = removeJournal(dirFd, name);
  if (e != 0) return errorNumberForErrno(e);
  removeLeftovers(dirFd, name);
  found.outcome = Recovery::RolledBack;
  return 0;
}

// Syncs the files of a save without a journal, before its first removal:
// the entry marking the data deleted is on the disk before any of it goes.
int syncDirectChanges(Runtime& rt) {
  SaveJournal& j = rt.journal;
  if (j.directSynced) return 0;
  for (const auto& f : j.files) {
    if (int e = stepBefore(rt)) return errorNumberForErrno(e);
    if (int e = syncAt(j.dirFd, f.path)) return errorNumberForErrno(e);
    stepAfter(rt);
  }
  j.directSynced = true;
  return 0;
}

// A save that frees space finds the disk too full for its journal before
// it changed anything: it goes on without one.
bool goDirect(Runtime& rt, int errorNumber) {
  SaveJournal& j = rt.journal;
  if (j.kind != SaveKind::FreesSpace || j.changed || errorNumber != err::diskFull) return false;
  if (j.fd >= 0) {
    ::close(j.fd);
    j.fd = -1;
    if (removeJournal(j.dirFd, j.name) != 0) return false;
  }
  j.notes.clear();
  j.end = 0;
  j.direct = true;
  return true;
}

// Creates the journal file at the save's first change. Something already
// at its name is a journal to recover first (this program's own, left when
// a rollback failed) or is refused.
int createJournal(Runtime& rt) {
  SaveJournal& j = rt.journal;
  for (int tries = 0;; ++tries) {
    if (int e = stepBefore(rt)) return errorNumberForErrno(e);
    int fd = -1;
    do {
      fd = ::openat(j.dirFd, j.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == EEXIST && tries < 2) {
      if (recoverSave(rt, j.journalName) == Recovery::Refused) return err::pathFileAccess;
      continue;
    }
    if (fd < 0) return errorNumberForPath(errno, j.path);
    int e = writeAllAt(fd, magic.data(), magic.size(), 0);
    if (e == 0) e = syncDescriptor(fd);
    if (e == 0) e = syncDirectory(j.dirFd);
    if (e != 0) {
      ::close(fd);
      ::unlinkat(j.dirFd, j.name.c_str(), 0);
      return errorNumberForErrno(e);
    }
    j.fd = fd;
    j.end = static_cast<long long>(magic.size());
    stepAfter(rt);
    return 0;
  }
}

// Appends a note to the journal and syncs it, creating the journal at the
// save's first change. Returns 0 or the handler's error number.
int appendNote(Runtime& rt, Note note) {
  SaveJournal& j = rt.journal;
  if (j.fd < 0) {
    if (int e = createJournal(rt)) return e;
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

// A note of the first record write of a save that frees space: when the
// disk has no room for it the save goes on without a journal.
int appendWriteNote(Runtime& rt, Note note) {
  int e = appendNote(rt, std::move(note));
  return e != 0 && goDirect(rt, e) ? 0 : e;
}

// The notes of a change, appended in turn; once all are on the disk the
// change may go ahead.
template <class Notes>
int noteChange(Runtime& rt, Notes&& notes) {
  if (int e = notes()) return e;
  rt.journal.changed = true;
  return 0;
}

}  // namespace

SaveJournal::~SaveJournal() {
  if (fd >= 0) ::close(fd);
  if (dirFd >= 0) ::close(dirFd);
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
  if (int e = openSaveDirectory(j)) return e;
  struct stat sb {};
  if (::fstat(file.fd, &sb) != 0) return errorNumberForErrno(errno);
  SaveJournal::File* known = findFile(j, sb);
  std::string name;
  if (!known) {
    // A file the save has not written yet: one of the journal's directory.
    name = nameInDirectory(j, file.hostPath);
    if (name.empty()) return err::pathFileAccess;
    known = findCreatedFile(j, sb, name);
  }
  return noteChange(rt, [&]() -> int {
    SaveJournal::File* f = known;
    if (!f) {
      Note n;
      n.kind = 'F';
      n.path = name;
      n.existed = true;
      n.length = static_cast<long long>(sb.st_size);
      if (int e = appendWriteNote(rt, n)) return e;
      j.files.push_back({name, sb.st_dev, sb.st_ino, true, static_cast<long long>(sb.st_size), false, {}});
      f = &j.files.back();
    }
    // Without a journal nothing more is noted; bytes beyond the original end
    // go with the length; a file the save created goes altogether.
    if (j.direct || !f->existed || f->wholeKept || offset >= f->length) return 0;
    if (f->length <= wholeFileLimit) {
      Note n;
      n.kind = 'P';
      n.path = f->path;
      n.offset = 0;
      if (int e = readRange(file.fd, 0, static_cast<std::size_t>(f->length), n.bytes)) return errorNumberForErrno(e);
      if (int e = appendWriteNote(rt, std::move(n))) return e;
      if (!j.direct) f->wholeKept = true;
      return 0;
    }
    // A bigger file: the blocks around the bytes written, each at its first
    // write, so that a page of records costs one note, not one per record.
    const long long end = std::min<long long>(offset + static_cast<long long>(length), f->length);
    const long long lastBlock = (end - 1) / blockSize;
    for (long long b = offset / blockSize; b <= lastBlock && !j.direct; ++b) {
      if (f->keptBlocks.count(b)) continue;
      long long runEnd = b;  // the run of blocks not noted yet
      while (runEnd < lastBlock && !f->keptBlocks.count(runEnd + 1)) ++runEnd;
      Note n;
      n.kind = 'P';
      n.path = f->path;
      n.offset = b * blockSize;
      const long long size = std::min((runEnd + 1) * blockSize, f->length) - n.offset;
      if (int e = readRange(file.fd, n.offset, static_cast<std::size_t>(size), n.bytes)) return errorNumberForErrno(e);
      if (int e = appendWriteNote(rt, std::move(n))) return e;
      if (j.direct) break;
      for (long long k = b; k <= runEnd; ++k) f->keptBlocks.insert(k);
      b = runEnd;
    }
    return 0;
  });
}

int noteBeforeCreate(Runtime& rt, const std::string& hostPath) {
  SaveJournal& j = rt.journal;
  if (j.depth == 0) return 0;
  if (int e = openSaveDirectory(j)) return e;
  const std::string name = nameInDirectory(j, hostPath);
  if (name.empty()) return err::pathFileAccess;
  return noteChange(rt, [&]() -> int {
    if (j.direct) return err::diskFull;  // a delete creates nothing
    Note n;
    n.kind = 'F';
    n.path = name;
    n.existed = false;
    if (int e = appendNote(rt, n)) return e;
    j.files.push_back({name, 0, 0, false, 0, false, {}});
    return 0;
  });
}

int removeFileForSave(Runtime& rt, const std::string& hostPath) {
  SaveJournal& j = rt.journal;
  if (j.depth == 0) {
    if (int e = stepBefore(rt)) return errorNumberForErrno(e);
    if (::unlink(hostPath.c_str()) != 0) return errorNumberForPath(errno, hostPath);
    stepAfter(rt);
    return 0;
  }
  if (int e = openSaveDirectory(j)) return e;
  const std::string name = nameInDirectory(j, hostPath);
  if (name.empty()) return err::pathFileAccess;
  struct stat sb {};
  if (::fstatat(j.dirFd, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) return errorNumberForPath(errno, hostPath);
  if (j.direct) {
    // The marking entry first, then the file.
    if (int e = syncDirectChanges(rt)) return e;
    if (int e = stepBefore(rt)) return errorNumberForErrno(e);
    if (::unlinkat(j.dirFd, name.c_str(), 0) != 0) return errorNumberForPath(errno, hostPath);
    stepAfter(rt);
    return 0;
  }
  Note n;
  n.kind = 'R';
  n.path = name;
  struct stat taken {};
  do {
    n.keptAs = j.name + std::string(keptSuffix) + std::to_string(++j.nextKept);
  } while (::fstatat(j.dirFd, n.keptAs.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0);
  const std::string to = n.keptAs;
  if (int e = noteChange(rt, [&] { return appendNote(rt, std::move(n)); })) return e;
  if (int e = stepBefore(rt)) return errorNumberForErrno(e);
  if (::renameat(j.dirFd, name.c_str(), j.dirFd, to.c_str()) != 0) return errorNumberForPath(errno, hostPath);
  stepAfter(rt);
  return 0;
}

void beginSave(Runtime& rt, std::string_view journalName, SaveKind kind) {
  SaveJournal& j = rt.journal;
  if (j.depth++ > 0) return;
  reset(j);
  j.kind = kind;
  j.journalName = journalName;
  j.path = journalPath(journalName);
  j.name = lastPart(j.path);
  // A journal still there was left by a save that could not be rolled back.
  struct stat sb {};
  if (::lstat(j.path.c_str(), &sb) == 0) recoverSave(rt, journalName);
}

void commitSave(Runtime& rt) {
  SaveJournal& j = rt.journal;
  if (j.fd < 0 && !j.direct) {
    reset(j);
    return;
  }
  bool done = attempt(rt, [&] {
    for (const auto& f : j.files) {
      if (int e = stepBefore(rt)) return errorNumberForErrno(e);
      if (int e = syncAt(j.dirFd, f.path)) return errorNumberForErrno(e);
      stepAfter(rt);
    }
    if (int e = syncDirectory(j.dirFd)) return errorNumberForErrno(e);
    if (j.direct) return 0;
    // The save is done once its journal is gone.
    if (int e = stepBefore(rt)) return errorNumberForErrno(e);
    if (int e = removeJournal(j.dirFd, j.name)) return errorNumberForErrno(e);
    stepAfter(rt);
    return 0;
  });
  if (!done) {
    // The handler gave the commit up: the save did not happen.
    rollBackSave(rt);
    return;
  }
  for (const Note& n : j.notes)
    if (n.kind == 'R') ::unlinkat(j.dirFd, n.keptAs.c_str(), 0);
  reset(j);
}

void rollBackSave(Runtime& rt) {
  SaveJournal& j = rt.journal;
  // A save without a journal stands where it stopped: its marking entry
  // went first, and what it removed after that nothing points to.
  if (j.fd >= 0 && undo(j.dirFd, j.notes) == 0) {
    if (removeJournal(j.dirFd, j.name) == 0) removeLeftovers(j.dirFd, j.name);
  }
  reset(j);
}

Recovery recoverSave(Runtime& rt, std::string_view journalName) {
  const std::string path = journalPath(journalName);
  for (;;) {
    Found found;
    attempt(rt, [&] { return recoverAt(path, found); });
    if (found.outcome != Recovery::Refused) return found.outcome;
    const JournalRefusalHandler handler = rt.journal.refused;
    if (!handler || handler(rt, {path, found.refusal}) == ErrorAction::Resume) return Recovery::Refused;
  }
}

SaveScope::SaveScope(Runtime& rt, std::string_view journalName, SaveKind kind) : rt_(rt) {
  showWhileWorking(rt, false);  // the syncs of a save may take their time
  beginSave(rt, journalName, kind);
}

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
