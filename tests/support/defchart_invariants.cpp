/*
 * Checks the record files of a data directory against each other and returns the violations as
 * text; an empty result means none was found. The directory is read into memory first, then the
 * checks walk down from the entries of PA-LIB to the part files and from their study entries to
 * the study and amount files. One Files value is shared by all steps and collects both the faults
 * and the names already explained. The sweep over unexplained names must come last, since it
 * relies on every earlier step having marked its files.
 */
#include "support/defchart_invariants.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace qc::testing {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t directoryRecord = 40;
constexpr std::size_t partRecord = 30;
constexpr std::size_t studyRecord = 30;

struct Files {
  std::map<std::string, std::string> bytes;  // the record files by name
  std::set<std::string> accounted;           // names a directory entry explains
  std::vector<std::string> faults;

  const std::string* find(const std::string& name) const {
    auto it = bytes.find(name);
    return it == bytes.end() ? nullptr : &it->second;
  }
  void fault(const std::string& text) { faults.push_back(text); }
  // A file of the name, if any, is explained (and its faults told) here.
  const std::string* account(const std::string& name) {
    // Marked even when no such file exists, which does no harm: the final sweep goes over `bytes`,
    // not over this set. The returned pointer stays good because `bytes` no longer changes once
    // the directory is read.
    accounted.insert(name);
    return find(name);
  }
  // Files of part p (its study and amount files too) not accounted for yet,
  // each told with `why`.
  void tellFilesOfPart(int p, const std::string& why) {
    const std::string own = "PAP-" + std::to_string(p);
    for (const auto& [name, content] : bytes) {
      // The dot in the prefix keeps part 1 from claiming PAP-12 or PAC-12.3.
      if (name != own && name.rfind(own + ".", 0) != 0 && name.rfind("PAC-" + std::to_string(p) + ".", 0) != 0)
        continue;
      // A name already in the set was handled elsewhere, so it gets no second fault.
      if (accounted.insert(name).second) fault(name + ": " + why);
    }
  }
};

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian and signed: bytes FE FF give -2. The caller must make sure that offset + 1 lies
// inside the string.
int int16At(const std::string& b, std::size_t offset) {
  auto lo = static_cast<std::uint8_t>(b[offset]);
  auto hi = static_cast<std::uint8_t>(b[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

std::string shown(char c) {
  if (c >= ' ' && c <= '~') return std::string("'") + c + "'";
  // The unsigned cast shows a byte such as FF as 255, not as a negative number.
  return "byte " + std::to_string(static_cast<unsigned char>(c));
}

bool wholeRecords(Files& f, const std::string& name, const std::string& b, std::size_t length) {
  // An empty file passes, so callers that need at least one record check for that themselves.
  if (b.size() % length == 0) return true;
  f.fault(name + ": " + std::to_string(b.size()) + " bytes, not whole " + std::to_string(length) + "-byte records");
  return false;
}

// Expects status Y or D and a reserved count that checkPart has already accepted. Both names are
// accounted for before any return, so the final sweep doesn't tell them again.
void checkStudy(Files& f, int p, int s, char status, int reserved) {
  const std::string study = "PAP-" + std::to_string(p) + "." + std::to_string(s);
  const std::string amounts = "PAC-" + std::to_string(p) + "." + std::to_string(s);
  const std::string* sf = f.account(study);
  const std::string* af = f.account(amounts);
  if (status == 'D') {
    if (sf) f.fault(study + ": left behind, study " + std::to_string(s) + " is deleted");
    if (af) f.fault(amounts + ": left behind, study " + std::to_string(s) + " is deleted");
    return;
  }
  if (!sf) {
    f.fault(study + ": missing, study " + std::to_string(s) + " is in use");
    if (af) f.fault(amounts + ": left behind, study " + std::to_string(s) + " has no study file");
    return;
  }
  bool whole = wholeRecords(f, study, *sf, studyRecord);
  if (sf->size() < 2 * studyRecord)
    f.fault(study + ": " + std::to_string(sf->size()) + " bytes, shorter than its two comment records");
  if (reserved == 0) {
    if (af) f.fault(amounts + ": there, but the part reserves no categories");
    return;
  }
  // With a broken record the sample count is unknown, so the amount file's size can't be judged.
  if (!whole) return;
  // The first two records are comments. The size test keeps the unsigned subtraction from wrapping
  // round on a shorter file.
  const std::size_t samples = sf->size() >= 2 * studyRecord ? sf->size() / studyRecord - 2 : 0;
  // For example, a study file of 150 bytes has 5 records, so 3 samples; with 20 categories
  // reserved the amount file needs 3 * 6 * 20 = 360 bytes.
  const std::size_t expected = samples * 6 * static_cast<std::size_t>(reserved);
  // A missing amount file counts as length 0, so it is no fault while the study has no samples.
  const std::size_t length = af ? af->size() : 0;
  if (length != expected)
    f.fault(amounts + ": " + (af ? std::to_string(length) + " bytes" : std::string("missing")) + ", " +
            std::to_string(samples) + " samples of " + std::to_string(reserved) + " categories need " +
            std::to_string(expected));
}

void checkPart(Files& f, int p) {
  const std::string name = "PAP-" + std::to_string(p);
  const std::string* b = f.account(name);
  if (!b) {
    f.fault(name + ": missing, PA-LIB entry " + std::to_string(p) + " is in use");
    return;
  }
  // The study directory is found only from a sound header and whole records.
  auto skipStudies = [&] { f.tellFilesOfPart(p, "not checked, " + name + " is damaged"); };
  if (!wholeRecords(f, name, *b, partRecord)) return skipStudies();
  if (b->size() < partRecord) {
    f.fault(name + ": empty, no header record");
    return skipStudies();
  }
  const int used = int16At(*b, 0);
  const int reserved = int16At(*b, 2);
  // Checked before anything else is computed from it, because the place of the study directory
  // depends on this value.
  if (reserved != 0 && reserved != 20 && reserved != 40 && reserved != 80) {
    f.fault(name + ": " + std::to_string(reserved) + " categories reserved, not 0, 20, 40 or 80");
    return skipStudies();
  }
  // Told without stopping: the used count plays no part in finding the studies.
  if (used < 0 || used > reserved)
    f.fault(name + ": " + std::to_string(used) + " categories used of " + std::to_string(reserved) + " reserved");
  // Records before the first study entry: 10, 20, 30 or 50 for 0, 20, 40 or 80 reserved
  // categories.
  const std::size_t base = 10 + static_cast<std::size_t>(reserved) / 2;
  const std::size_t records = b->size() / partRecord;
  if (records < base) {
    f.fault(name + ": " + std::to_string(records) + " records, fewer than the " + std::to_string(base) +
            " of its header, titles and category names");
    return skipStudies();
  }
  for (std::size_t s = 1; s <= records - base; ++s) {
    // Studies count from 1 and records from 0. With base 20, study 1 is record 20, whose status is
    // at byte 600.
    const char status = (*b)[(base + s - 1) * partRecord];
    const int study = static_cast<int>(s);
    if (status != 'Y' && status != 'D') {
      f.fault(name + ": study entry " + std::to_string(study) + " has status " + shown(status) + ", not Y or D");
      // Marks the study's two files as explained, so that the bad status is told once and not
      // again as files left behind.
      f.account(name + "." + std::to_string(study));
      f.account("PAC-" + std::to_string(p) + "." + std::to_string(study));
      continue;
    }
    checkStudy(f, p, study, status, reserved);
  }
}

// A number as the program writes it in a file name (no sign, no leading 0).
std::optional<int> fileNumber(const std::string& digits) {
  // Six digits at most keep std::stoi within range; "0" and "007" are refused too.
  if (digits.empty() || digits.size() > 6 || digits[0] == '0') return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoi(digits);
}

// The part number of a name of a part file ("PAP-p"), a study file
// ("PAP-p.s") or an amount file ("PAC-p.s").
std::optional<int> partOfName(const std::string& name) {
  const bool pap = name.rfind("PAP-", 0) == 0, pac = name.rfind("PAC-", 0) == 0;
  if (!pap && !pac) return std::nullopt;
  const std::string rest = name.substr(4);
  const std::size_t dot = rest.find('.');
  // Without a dot only a PAP name counts: "PAP-3" gives 3, "PAC-3" gives nothing.
  if (dot == std::string::npos) return pap ? fileNumber(rest) : std::nullopt;
  if (!fileNumber(rest.substr(dot + 1))) return std::nullopt;
  return fileNumber(rest.substr(0, dot));
}

}  // namespace

std::vector<std::string> defchartDataViolations(const fs::path& dataDirectory) {
  Files f;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dataDirectory, ec)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file()) {
      f.fault(name + ": not a plain file");
      f.accounted.insert(name);
      continue;
    }
    f.bytes[name] = readAll(e.path());
  }
  // A directory that can't be opened yields no entries, so the loop is skipped and this is the
  // only message.
  if (ec) return {dataDirectory.string() + ": cannot be listed: " + ec.message()};

  // Stays 0 without PA-LIB, and the sweep then tells each part, study or amount file as left
  // behind.
  long parts = 0;
  if (const std::string* lib = f.account("PA-LIB")) {
    wholeRecords(f, "PA-LIB", *lib, directoryRecord);
    // Rounds down, so a broken last record is told above but not read as an entry: 90 bytes give 2
    // entries.
    parts = static_cast<long>(lib->size() / directoryRecord);
    for (long k = 1; k <= parts; ++k) {
      const char status = (*lib)[static_cast<std::size_t>(k - 1) * directoryRecord];
      const int p = static_cast<int>(k);
      if (status == 'Y') {
        checkPart(f, p);
      } else if (status == 'D') {
        f.tellFilesOfPart(p, "left behind, part " + std::to_string(p) + " is deleted");
      } else {
        f.fault("PA-LIB: entry " + std::to_string(p) + " has status " + shown(status) + ", not Y or D");
        f.tellFilesOfPart(p, "not checked, PA-LIB entry " + std::to_string(p) + " is damaged");
      }
    }
  }

  // Whatever is still unexplained is told here, with a reason chosen by whether its name fits a
  // part and whether PA-LIB reaches that part number.
  for (const auto& [name, content] : f.bytes) {
    if (f.accounted.count(name)) continue;
    const std::optional<int> p = partOfName(name);
    if (!p)
      f.fault(name + ": not a file of the chart program");
    else if (*p > parts)
      f.fault(name + ": left behind, PA-LIB has no entry " + std::to_string(*p));
    else
      f.fault(name + ": left behind, not in the study directory of part " + std::to_string(*p));
  }
  return f.faults;
}

}  // namespace qc::testing
