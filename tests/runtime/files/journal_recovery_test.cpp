// A journal read back at the start: the same save is rolled back however the
// data directory is reached; a journal someone else put there changes
// nothing outside the directory, hangs nothing and is refused by name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "runtime/runtime.h"
#include "runtime/save_journal.h"
#include "support.h"
#include "support/dir_snapshot.h"

namespace {

using qc::testing::DirSnapshot;
using qc::testing::readBytes;
using qc::testing::snapshot;
using qc::testing::TempDir;
using qc::testing::writeBytes;
namespace fs = std::filesystem;

// ---- Journals as the program writes them, for planting ----

void putU32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void putI64(std::string& s, long long v) {
  for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF));
}
std::uint32_t fnv(const std::string& b) {
  std::uint32_t h = 2166136261u;
  for (char c : b) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

struct PlantedNote {
  char kind;
  std::string name;
  bool existed = false;
  long long length = 0;
  long long offset = 0;
  std::string bytes;
  std::string keptAs;
};
// The first change of a file (its length then, or created by the save),
// bytes overwritten, a file put aside, and a note of no known kind.
PlantedNote first(const std::string& name, long long length) { return {'F', name, true, length, 0, "", ""}; }
PlantedNote created(const std::string& name) { return {'F', name, false, 0, 0, "", ""}; }
PlantedNote bytesAt(const std::string& name, long long offset, const std::string& bytes) {
  return {'P', name, false, 0, offset, bytes, ""};
}
PlantedNote putAside(const std::string& name, const std::string& keptAs) {
  return {'R', name, false, 0, 0, "", keptAs};
}
PlantedNote unknown(const std::string& name) { return {'X', name, false, 0, 0, "", ""}; }

std::string journal(const std::vector<PlantedNote>& notes, const std::string& heading = "QC-UNDO2") {
  std::string out = heading;
  for (const auto& n : notes) {
    std::string p;
    p.push_back(n.kind);
    p.push_back(n.existed ? 1 : 0);
    putI64(p, n.length);
    putI64(p, n.offset);
    putU32(p, static_cast<std::uint32_t>(n.name.size()));
    p += n.name;
    putU32(p, static_cast<std::uint32_t>(n.keptAs.size()));
    p += n.keptAs + n.bytes;
    putU32(out, static_cast<std::uint32_t>(p.size()));
    putU32(out, fnv(p));
    out += p;
  }
  return out;
}

// ---- A save stopped at every step, recovered under another spelling ----

// A small and a large record file, a file the save creates, one it removes.
void makeFiles(const fs::path& dir) {
  writeBytes(dir / "SMALL", "AAAAAAAAAABBBBBBBBBBCCCCCCCCCC");
  writeBytes(dir / "LARGE", std::string(100000, 'L'));
  writeBytes(dir / "GONE", "put aside until the commit");
}

void savedCommand(rt::Runtime& rt, const std::string& dir) {
  rt::SaveScope save(rt, dir + "/.qc-undo");
  rt::openRecordFile(rt, 1, dir + "/SMALL", 10);
  rt::writeRecord(rt, 1, 2, "changed");
  rt::writeRecord(rt, 1, 5, "appended");
  rt::openRecordFile(rt, 2, dir + "/LARGE", 100);
  rt::writeRecord(rt, 2, 700, "middle");
  rt::writeRecord(rt, 2, 1001, "end");
  rt::openRecordFile(rt, 3, dir + "/NEW", 10);
  rt::writeRecord(rt, 3, 1, "new");
  rt::closeFile(rt, 1);
  rt::closeFile(rt, 2);
  rt::closeFile(rt, 3);
  rt::deleteFile(rt, dir + "/GONE");
  save.commit();
}

// How the data directory is reached while the save runs, and at the start
// after it was killed.
struct Spelling {
  const char* name;
  // Makes the directory reachable for the save; returns its path.
  std::function<std::string(const fs::path& data, const fs::path& root)> during;
  // After the kill: where the directory is now.
  std::function<fs::path(const fs::path& data, const fs::path& root)> after;
};

bool canBindMount() {
  static const bool can = [] {
    TempDir a, b;
    if (::mount(a.path().c_str(), b.path().c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    ::umount2(b.path().c_str(), MNT_DETACH);
    return true;
  }();
  return can;
}

class OtherSpelling : public ::testing::TestWithParam<Spelling> {};

TEST_P(OtherSpelling, KilledAtEveryStepIsBeforeOrAfterAndPutAsideFilesStayUntilTheSaveIsDone) {
  const Spelling& spelling = GetParam();
  if (std::string(spelling.name) == "bind mount" && !canBindMount()) GTEST_SKIP() << "no bind mounts here";
  TempDir root;
  const fs::path data = root.path() / "DATA";
  auto fresh = [&] {
    fs::remove_all(root.path() / "DATA");
    fs::remove_all(root.path() / "MOVED");
    fs::create_directories(data);
    makeFiles(data);
  };
  fresh();
  const DirSnapshot before = snapshot(data);
  long steps = 0;
  {
    rt::Runtime rt;
    savedCommand(rt, data.string());
    steps = rt.faults.steps;
  }
  const DirSnapshot after = snapshot(data);
  ASSERT_NE(before, after);

  for (long n = 1; n <= steps; ++n) {
    fresh();
    const std::string path = spelling.during(data, root.path());
    int status = qc::testing::runInChild([&] {
      rt::Runtime rt;
      rt.faults.after = [n](long step) {
        if (step == n) qc::testing::stopHere();
      };
      savedCommand(rt, path);
    });
    ASSERT_EQ(status, qc::testing::stoppedStatus) << "step " << n;
    if (std::string(spelling.name) == "bind mount") ::umount2(path.c_str(), MNT_DETACH);
    const fs::path now = spelling.after(data, root.path());
    rt::Runtime rt;
    const rt::Recovery r = rt::recoverSave(rt, (now / ".qc-undo").string());
    EXPECT_NE(r, rt::Recovery::Refused) << "step " << n;
    const DirSnapshot expected = n < steps ? before : after;
    const DirSnapshot found = snapshot(now);
    EXPECT_EQ(found, expected) << spelling.name << ", killed after step " << n << ":"
                               << qc::testing::difference(expected, found);
  }
}

INSTANTIATE_TEST_SUITE_P(Journal, OtherSpelling,
                         ::testing::Values(Spelling{"symbolic link",
                                                    [](const fs::path& data, const fs::path& root) {
                                                      fs::remove(root / "LINK");
                                                      fs::create_directory_symlink(data, root / "LINK");
                                                      return (root / "LINK").string();
                                                    },
                                                    [](const fs::path& data, const fs::path&) { return data; }},
                                           Spelling{"symbolic link to a parent",
                                                    [](const fs::path& data, const fs::path& root) {
                                                      fs::remove(root / "UP");
                                                      fs::create_directory_symlink(root, root / "UP");
                                                      return (root / "UP" / "." / data.filename()).string();
                                                    },
                                                    [](const fs::path& data, const fs::path&) { return data; }},
                                           Spelling{"relative path",
                                                    [](const fs::path& data, const fs::path&) {
                                                      fs::current_path(data.parent_path());
                                                      return data.filename().string();
                                                    },
                                                    [](const fs::path& data, const fs::path&) {
                                                      fs::current_path("/");
                                                      return data;
                                                    }},
                                           Spelling{"moved directory",
                                                    [](const fs::path& data, const fs::path&) { return data.string(); },
                                                    [](const fs::path& data, const fs::path& root) {
                                                      fs::rename(data, root / "MOVED");
                                                      return root / "MOVED";
                                                    }},
                                           Spelling{"bind mount",
                                                    [](const fs::path& data, const fs::path& root) {
                                                      fs::create_directories(root / "MOUNT");
                                                      ::mount(data.c_str(), (root / "MOUNT").c_str(), nullptr, MS_BIND,
                                                              nullptr);
                                                      return (root / "MOUNT").string();
                                                    },
                                                    [](const fs::path& data, const fs::path&) { return data; }}),
                         [](const auto& param) {
                           std::string s = param.param.name;
                           for (char& c : s)
                             if (c == ' ') c = '_';
                           return s;
                         });

// A journal of the first layout, with absolute paths as the program spelled
// them then, is rolled back in the directory it is found in.
TEST(JournalRecovery, AFirstLayoutJournalIsRolledBackWhereItIs) {
  TempDir tmp;
  writeBytes(tmp / "SMALL", "changed by the save");
  writeBytes(tmp / "CREATED", "new");
  writeBytes(tmp / ".qc-undo.del-1", "put aside");
  writeBytes(
      tmp / ".qc-undo",
      journal({first("/elsewhere/DATA/SMALL", 8), bytesAt("/elsewhere/DATA/SMALL", 0, "original"),
               created("/elsewhere/DATA/CREATED"), putAside("/elsewhere/DATA/GONE", "/elsewhere/DATA/.qc-undo.del-1")},
              "QC-UNDO1"));
  rt::Runtime rt;
  EXPECT_EQ(rt::recoverSave(rt, tmp / ".qc-undo"), rt::Recovery::RolledBack);
  EXPECT_EQ(snapshot(tmp.path()), (DirSnapshot{{"SMALL", "original"}, {"GONE", "put aside"}}));
}

// ---- Planted journals ----

struct Planted {
  const char* name;
  std::function<void(const fs::path& data, const fs::path& outside)> plant;
  const char* reason;
};

class PlantedJournal : public ::testing::TestWithParam<Planted> {};

// The data directory holds PA-LIB and a file put aside; beside it, outside,
// a sentinel. The planted journal is refused by name with its reason, the
// sentinel, PA-LIB and the put-aside file are unchanged, and the journal
// stays; a save then refuses to begin on it, and goes ahead once the user
// has moved it away.
TEST_P(PlantedJournal, IsRefusedByNameAndNothingChanges) {
  const Planted& p = GetParam();
  TempDir root;
  const fs::path data = root.path() / "DATA";
  fs::create_directories(data);
  const fs::path sentinel = root.path() / "SENTINEL";
  writeBytes(sentinel, "outside the data directory");
  writeBytes(data / "PA-LIB", "directory entry");
  writeBytes(data / ".qc-undo.del-3", "put aside by the save");
  p.plant(data, root.path());

  rt::Runtime rt;
  std::vector<rt::JournalRefusal> told;
  int retries = 1;
  rt.journal.refused = [&](rt::Runtime&, const rt::JournalRefusal& r) {
    told.push_back(r);
    return retries-- > 0 ? rt::ErrorAction::Retry : rt::ErrorAction::Resume;
  };
  EXPECT_EQ(rt::recoverSave(rt, (data / ".qc-undo").string()), rt::Recovery::Refused);
  ASSERT_EQ(told.size(), 2u) << "told once, and again after Retry";
  EXPECT_EQ(told[0].journal, (data / ".qc-undo").string());
  EXPECT_EQ(told[0].reason, p.reason);
  EXPECT_LE(told[0].reason.size(), 16u);
  EXPECT_EQ(readBytes(sentinel), "outside the data directory");
  EXPECT_EQ(readBytes(data / "PA-LIB"), "directory entry");
  EXPECT_EQ(readBytes(data / ".qc-undo.del-3"), "put aside by the save");
  struct stat sb {};
  EXPECT_EQ(::lstat((data / ".qc-undo").c_str(), &sb), 0) << "the journal stays";
  EXPECT_FALSE(fs::exists(root.path() / "CREATED-OUTSIDE"));

  // A save meets the same journal: it is refused and nothing is written.
  qc::testing::ErrorLog log;
  qc::testing::recordErrors(rt, log);
  told.clear();
  {
    rt::SaveScope save(rt, (data / ".qc-undo").string());
    rt::openRecordFile(rt, 1, (data / "PA-LIB").string(), 5);
    rt::writeRecord(rt, 1, 1, "NEW  ");
    rt::closeFile(rt, 1);
    save.commit();
  }
  EXPECT_FALSE(told.empty());
  EXPECT_EQ(log.numbers, std::vector<int>{rt::err::pathFileAccess});
  EXPECT_EQ(readBytes(data / "PA-LIB"), "directory entry");
  EXPECT_EQ(readBytes(sentinel), "outside the data directory");

  // Moved away: the save goes through.
  std::error_code ec;
  fs::remove_all(data / ".qc-undo", ec);
  {
    rt::SaveScope save(rt, (data / ".qc-undo").string());
    rt::openRecordFile(rt, 1, (data / "PA-LIB").string(), 5);
    rt::writeRecord(rt, 1, 1, "NEW  ");
    rt::closeFile(rt, 1);
    save.commit();
  }
  EXPECT_EQ(readBytes(data / "PA-LIB"), "NEW  tory entry");
  EXPECT_FALSE(fs::exists(data / ".qc-undo"));
}

void symlinkTo(const fs::path& target, const fs::path& link) { fs::create_symlink(target, link); }

INSTANTIATE_TEST_SUITE_P(
    Journal, PlantedJournal,
    ::testing::Values(
        Planted{"notes_through_symbolic_links",
                [](const fs::path& data, const fs::path& root) {
                  symlinkTo(root / "SENTINEL", data / "LINK1");
                  symlinkTo(root / "SENTINEL", data / "LINK2");
                  writeBytes(data / ".qc-undo", journal({first("PA-LIB", 15),
                                                         first("LINK1", 0),
                                                         first("LINK2", 40),
                                                         bytesAt("LINK2", 0, "export PATH=/tmp/evil")}));
                },
                "Names a Non-File"},
        Planted{"a_note_putting_aside_a_link",
                [](const fs::path& data, const fs::path& root) {
                  symlinkTo(root / "SENTINEL", data / ".qc-undo.del-9");
                  writeBytes(data / ".qc-undo", journal({putAside("PA-LIB", ".qc-undo.del-9")}));
                },
                "Names a Non-File"},
        Planted{"names_with_dot_dot",
                [](const fs::path& data, const fs::path&) {
                  writeBytes(data / ".qc-undo", journal({first("../SENTINEL", 0)}));
                },
                "Bad File Names"},
        Planted{"a_name_with_a_directory",
                [](const fs::path& data, const fs::path&) {
                  writeBytes(data / ".qc-undo", journal({first("SUB/../../SENTINEL", 0)}));
                },
                "Bad File Names"},
        Planted{"a_put_aside_name_of_another_form",
                [](const fs::path& data, const fs::path&) {
                  writeBytes(data / ".qc-undo", journal({putAside("PA-LIB", "../SENTINEL")}));
                },
                "Bad File Names"},
        Planted{"an_absolute_name",
                [](const fs::path& data, const fs::path& root) {
                  writeBytes(data / ".qc-undo", journal({created((root / "CREATED-OUTSIDE").string())}));
                },
                "Bad File Names"},
        Planted{"an_offset_of_a_terabyte",
                [](const fs::path& data, const fs::path&) {
                  writeBytes(data / ".qc-undo", journal({first("PA-LIB", 15),
                                                         bytesAt("PA-LIB", 1000000000000LL, "x")}));
                },
                "Damaged"},
        Planted{"a_length_beyond_any_record_file",
                [](const fs::path& data, const fs::path&) {
                  writeBytes(data / ".qc-undo", journal({first("PA-LIB", 1000000000000LL)}));
                },
                "Damaged"},
        Planted{"a_length_that_would_lengthen_the_file",
                [](const fs::path& data, const fs::path&) {
                  writeBytes(data / ".qc-undo", journal({first("PA-LIB", 1 << 30)}));
                },
                "Cannot Be Undone"},
        Planted{"bytes_beyond_the_length_noted",
                [](const fs::path& data, const fs::path&) {
                  writeBytes(data / ".qc-undo", journal({first("PA-LIB", 4),
                                                         bytesAt("PA-LIB", 2, "xxxx")}));
                },
                "Damaged"},
        Planted{"an_unknown_kind_of_note",
                [](const fs::path& data, const fs::path&) {
                  writeBytes(data / ".qc-undo", journal({first("PA-LIB", 15), unknown("PA-LIB")}));
                },
                "Damaged"},
        Planted{"not_a_journal_at_all",
                [](const fs::path& data, const fs::path&) { writeBytes(data / ".qc-undo", "#!/bin/sh\nrm -rf ~\n"); },
                "Damaged"},
        Planted{"a_dangling_symbolic_link",
                [](const fs::path& data, const fs::path& root) {
                  symlinkTo(root / "CREATED-OUTSIDE", data / ".qc-undo");
                },
                "Not a File"},
        Planted{"a_symbolic_link_to_a_journal",
                [](const fs::path& data, const fs::path& root) {
                  writeBytes(root / "JOURNAL", journal({first("PA-LIB", 3)}));
                  symlinkTo(root / "JOURNAL", data / ".qc-undo");
                },
                "Not a File"},
        Planted{"a_fifo",
                [](const fs::path& data, const fs::path&) { ASSERT_EQ(::mkfifo((data / ".qc-undo").c_str(), 0644), 0); },
                "Not a File"},
        Planted{"a_directory",
                [](const fs::path& data, const fs::path&) { fs::create_directory(data / ".qc-undo"); },
                "Not a File"},
        Planted{"a_sparse_file_of_100_gb",
                [](const fs::path& data, const fs::path&) {
                  int fd = ::open((data / ".qc-undo").c_str(), O_WRONLY | O_CREAT, 0644);
                  ASSERT_GE(fd, 0);
                  ASSERT_EQ(::ftruncate(fd, 100LL << 30), 0);
                  ::close(fd);
                },
                "Too Large"}),
    [](const auto& param) { return std::string(param.param.name); });

// Journals a crash leaves before its first note: nothing was changed, they
// go, and so do the files an earlier finished save put aside.
TEST(JournalRecovery, AJournalCutBeforeItsFirstNoteIsRemoved) {
  for (const std::string& bytes :
       {std::string(), std::string("QC-UN"), std::string(8, '\0'), std::string("QC-UNDO2")}) {
    TempDir tmp;
    writeBytes(tmp / "PA-LIB", "directory entry");
    writeBytes(tmp / ".qc-undo.del-1", "left by a finished save");
    writeBytes(tmp / ".qc-undo", bytes);
    rt::Runtime rt;
    bool told = false;
    rt.journal.refused = [&](rt::Runtime&, const rt::JournalRefusal&) {
      told = true;
      return rt::ErrorAction::Resume;
    };
    rt::recoverSave(rt, tmp / ".qc-undo");
    EXPECT_FALSE(told) << bytes.size() << " bytes";
    EXPECT_EQ(snapshot(tmp.path()), (DirSnapshot{{"PA-LIB", "directory entry"}})) << bytes.size() << " bytes";
  }
}

}  // namespace
