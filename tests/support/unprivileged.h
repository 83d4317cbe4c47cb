// Permission tests mean nothing to root, which may write anywhere: while a
// ScopedUnprivileged lives, the test process acts as the unprivileged user
// "nobody" (effective ids only, given back at the end of the scope).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace qc::testing {

inline constexpr uid_t unprivilegedUid = 65534;
inline constexpr gid_t unprivilegedGid = 65534;

// Gives the tree to the unprivileged user, so that it can work there.
inline void handOverTree(const std::filesystem::path& root) {
  if (::geteuid() != 0) return;
  if (::chown(root.c_str(), unprivilegedUid, unprivilegedGid) != 0) throw std::runtime_error("chown failed");
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (::lchown(e.path().c_str(), unprivilegedUid, unprivilegedGid) != 0) throw std::runtime_error("lchown failed");
}

class ScopedUnprivileged {
 public:
  ScopedUnprivileged() {
    if (::geteuid() != 0) return;
    if (::setegid(unprivilegedGid) != 0 || ::seteuid(unprivilegedUid) != 0)
      throw std::runtime_error("cannot act as the unprivileged user");
    active_ = true;
  }
  ~ScopedUnprivileged() {
    if (active_) {
      [[maybe_unused]] int a = ::seteuid(0);
      [[maybe_unused]] int b = ::setegid(0);
    }
  }
  ScopedUnprivileged(const ScopedUnprivileged&) = delete;
  ScopedUnprivileged& operator=(const ScopedUnprivileged&) = delete;

 private:
  bool active_ = false;
};

}  // namespace qc::testing
