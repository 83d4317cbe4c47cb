#include "runtime/print/pdf_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace rt::printing {

namespace {

int closeFd(FolderJob& job) {
  int e = 0;
  if (job.fd >= 0 && ::close(job.fd) != 0 && errno != EINTR) e = errno;
  job.fd = -1;
  return e;
}

// Takes a decimal number without sign or leading zero from the front of
// `rest`.
template <class Number>
bool takeNumber(std::string_view& rest, Number& value) {
  if (rest.empty() || rest[0] < '0' || rest[0] > '9') return false;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  const auto length = static_cast<std::size_t>(end - rest.data());
  if (ec != std::errc{} || (rest[0] == '0' && length > 1)) return false;
  rest.remove_prefix(length);
  return true;
}

// The pid of a temporary file's name, ".print-PID-N.part" (PID and N
// decimal, as openTemp writes them); 0 for any other name.
pid_t leftoverPid(const char* name) {
  constexpr std::string_view prefix = ".print-", suffix = ".part";
  std::string_view rest(name);
  if (!rest.starts_with(prefix)) return 0;
  rest.remove_prefix(prefix.size());
  pid_t pid = 0;
  unsigned counter = 0;
  if (!takeNumber(rest, pid) || pid <= 0 || !rest.starts_with('-')) return 0;
  rest.remove_prefix(1);
  if (!takeNumber(rest, counter) || rest != suffix) return 0;
  return pid;
}

// The temporary files that jobs of processes now gone left in the folder (a
// program killed in the middle of a job) are removed; those of a process
// that still runs, this one among them, stay.
void removeLeftovers(const std::string& folder) {
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  DIR* dir = ::fdopendir(dfd);
  if (!dir) {
    ::close(dfd);
    return;
  }
  std::vector<std::string> gone;
  while (dirent* entry = ::readdir(dir)) {
    pid_t pid = leftoverPid(entry->d_name);
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) gone.emplace_back(entry->d_name);
  }
  for (const std::string& name : gone) ::unlinkat(dfd, name.c_str(), 0);
  ::closedir(dir);
}

// The temporary file gets the mode a new file of the user gets, as the
// finished document should.
int openTemp(FolderJob& job) {
  if (job.fd >= 0) return 0;
  removeLeftovers(job.folder);
  static unsigned counter = 0;
  for (;;) {
    char name[64];
    std::snprintf(name, sizeof name, "/.print-%ld-%u.part", static_cast<long>(::getpid()), ++counter);
    std::string path = job.folder + name;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0 && errno == EINTR) continue;
    if (fd < 0) return errno;
    job.fd = fd;
    job.tempPath = path;
    job.written = 0;
    return 0;
  }
}

// Makes the temporary file hold document[0, written) and writes the rest. A
// file that went missing or was cut is started again from the first byte.
int catchUp(FolderJob& job, const std::string& document) {
  if (job.fd >= 0) {
    struct stat st {};
    if (::fstat(job.fd, &st) != 0) return errno;
    if (st.st_nlink == 0 || static_cast<std::size_t>(st.st_size) < job.written) {
      closeFd(job);
      if (st.st_nlink != 0) ::unlink(job.tempPath.c_str());
      job.tempPath.clear();
    } else if (static_cast<std::size_t>(st.st_size) > job.written &&
               ::ftruncate(job.fd, static_cast<off_t>(job.written)) != 0) {
      return errno;
    }
  }
  if (int e = openTemp(job)) return e;
  while (job.written < document.size()) {
    ssize_t w =
        ::pwrite(job.fd, document.data() + job.written, document.size() - job.written, static_cast<off_t>(job.written));
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (w == 0) return EIO;
    job.written += static_cast<std::size_t>(w);
  }
  return 0;
}

bool isJobName(const char* name, int& number) {
  // print-NNNNNN.pdf, at least six digits
  if (std::strncmp(name, "print-", 6) != 0) return false;
  const char* p = name + 6;
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  if (p - digits < 6 || p - digits > 9 || std::strcmp(p, ".pdf") != 0) return false;
  number = std::atoi(digits);
  return true;
}

void syncFolder(const std::string& folder) {
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

}  // namespace

std::string jobFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "print-%06d.pdf", number);
  return name;
}

int highestJobNumber(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int highest = 0;
  while (dirent* entry = ::readdir(dir)) {
    int n = 0;
    if (isJobName(entry->d_name, n) && n > highest) highest = n;
  }
  ::closedir(dir);
  return highest;
}

int writeFolderJob(FolderJob& job, const std::string& document) { return catchUp(job, document); }

int publishFolderJob(FolderJob& job, const std::string& document, std::string& path) {
  if (int e = catchUp(job, document)) return e;
  if (::fsync(job.fd) != 0 && errno != EINVAL) return errno;
  for (int number = highestJobNumber(job.folder) + 1;; ++number) {
    std::string target = job.folder + "/" + jobFileName(number);
    if (::renameat2(AT_FDCWD, job.tempPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      path = target;
      break;
    }
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without an exclusive rename: a hard link claims the name.
    if (::link(job.tempPath.c_str(), target.c_str()) == 0) {
      ::unlink(job.tempPath.c_str());
      path = target;
      break;
    }
    if (errno == EEXIST) continue;
    return errno;
  }
  closeFd(job);
  job.tempPath.clear();
  job.written = 0;
  syncFolder(job.folder);
  return 0;
}

void abandonFolderJob(FolderJob& job) {
  closeFd(job);
  if (!job.tempPath.empty()) ::unlink(job.tempPath.c_str());
  job.tempPath.clear();
  job.written = 0;
}

}  // namespace rt::printing
