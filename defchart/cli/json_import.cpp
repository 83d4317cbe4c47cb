// A whole part from its JSON, read twice: first without its samples (the
// part, its studies, the syntax and how many samples each study has), all of
// which is checked before anything is written; then again for the samples,
// each checked and written as it is read, in one save with the part and its
// studies that is committed only when no sample was refused. Standard input
// is kept in a temporary file for the second reading.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>

#include "defchart/cli/exchange_text.h"
#include "defchart/cli/imports.h"
#include "defchart/cli/json_streaming.h"
#include "defchart/cli/json_values.h"
#include "defchart/cli/sample_appending.h"
#include "defchart/cli/sample_checks.h"
#include "defchart/data/record_files.h"
#include "runtime/files.h"

namespace defchart::cli {

namespace {

constexpr std::size_t nameWidth = 15;
constexpr std::size_t commentWidth = 30;
constexpr std::size_t dateWidth = 10;

struct ImportedStudy {
  std::string status;
  std::string startDate;
  bool hasFile = false;
  std::array<std::string, 2> comments;
};

// The checked content of the part, without its samples (those are read
// again and converted as they are written).
struct ImportedPart {
  std::array<std::string, 11> detail{};  // partDetail 1 to 10
  int used = 0;
  int reserved = 0;
  std::array<std::string, 81> names{};
  std::vector<ImportedStudy> studies;
};

struct Checker {
  std::vector<std::string>& refusals;
  void refuse(const std::string& path, const std::string& message) { refusals.push_back(path + ": " + message); }

  // A text member that fits `width` bytes of the record files.
  std::string text(const Json& object, const std::string& key, const std::string& path, std::size_t width,
                   bool required = true) {
    const auto at = [&] { return path + "/" + key; };
    const auto member = object.is_object() ? object.find(key) : object.end();
    if (member == object.end()) {
      if (required) refuse(at(), "missing");
      return {};
    }
    return checkedText(*member, width, at);
  }

  std::string textValue(const Json& value, const std::string& at, std::size_t width) {
    return checkedText(value, width, [&] { return at; });
  }

  // The path is made only for a refusal: most values pass.
  template <class Path>
  std::string checkedText(const Json& value, std::size_t width, const Path& at) {
    if (!value.is_string()) {
      refuse(at(), "not a string");
      return {};
    }
    std::optional<std::string> stored = storedText(value.get_ref<const std::string&>());
    if (!stored) {
      refuse(at(), "a character the record files cannot hold");
      return {};
    }
    if (stored->size() > width) {
      refuse(at(), "longer than " + std::to_string(width) + " characters");
      return {};
    }
    return std::move(*stored);
  }

  // A number or number text member, as its text.
  std::string numberText(const Json& object, const std::string& key, const std::string& at) {
    std::string text;
    const auto member = object.find(key);
    if (member == object.end()) {
      refuse(at + "/" + key, "missing");
    } else if (!textOfValue(*member, text) || !storedText(text)) {
      refuse(at + "/" + key, "not a number or text");
      text.clear();
    }
    return text;
  }

  int wholeNumber(const Json& object, const std::string& key, const std::string& path) {
    const std::string at = path + "/" + key;
    if (!object.contains(key) || !object[key].is_number_integer()) {
      refuse(at, "not a whole number");
      return 0;
    }
    // Checked before it is narrowed, so that 4294967316 is not taken for 20.
    const Json& value = object[key];
    if (value.is_number_unsigned()
            ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : value.get<std::int64_t>() < std::numeric_limits<int>::min()) {
      refuse(at, "out of range");
      return 0;
    }
    return value.get<int>();
  }
};

// `samples`: how many samples each study's list has (the document's lists
// are empty).
ImportedPart checkPart(const Json& doc, const std::vector<std::size_t>& samples, std::vector<std::string>& refusals) {
  Checker check{refusals};
  ImportedPart part;
  if (!doc.is_object() || !doc.contains("format") || doc["format"] != "defchart-part") {
    check.refuse("/format", "not \"defchart-part\": not a part exported by defchart");
    return part;
  }
  if (!doc.contains("version") || doc["version"] != 1) check.refuse("/version", "not 1");
  if (!doc.contains("part") || !doc["part"].is_object()) {
    check.refuse("/part", "missing");
    return part;
  }
  const Json& p = doc["part"];
  const std::string at = "/part";
  const std::size_t before = refusals.size();
  part.detail[partEntry::number] = check.text(p, "partNumber", at, nameWidth);
  // A part is known by its number: the screens refuse to save a blank one.
  if (refusals.size() == before && trimmed(part.detail[partEntry::number]).empty())
    check.refuse(at + "/partNumber", "blank");
  part.detail[partEntry::description] = check.text(p, "description", at, nameWidth);
  if (!p.contains("titleFields") || !p["titleFields"].is_array() || p["titleFields"].size() != 3) {
    check.refuse(at + "/titleFields", "not a list of 3 title fields");
  } else {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::string t = at + "/titleFields/" + std::to_string(k);
      const int title = static_cast<int>(k) + 1;
      part.detail[partEntry::titleName(title)] = check.text(p["titleFields"][k], "name", t, nameWidth);
      part.detail[partEntry::titleContent(title)] = check.text(p["titleFields"][k], "content", t, nameWidth);
    }
  }
  part.detail[partEntry::comment] = check.text(p, "comment", at, commentWidth);
  part.used = check.wholeNumber(p, "categoriesUsed", at);
  const std::size_t beforeReserved = refusals.size();
  part.reserved = check.wholeNumber(p, "categoriesReserved", at);
  if (refusals.size() == beforeReserved && part.reserved != 0 && part.reserved != 20 && part.reserved != 40 &&
      part.reserved != 80) {
    check.refuse(at + "/categoriesReserved", "not 0, 20, 40 or 80");
    part.reserved = 0;
  }
  // The used count and the names are measured against a reserved count
  // that was given right, not against the 0 a refused one leaves.
  const bool reservedGiven = refusals.size() == beforeReserved;
  if (reservedGiven && (part.used < 0 || part.used > part.reserved)) {
    check.refuse(at + "/categoriesUsed", "not from 0 to the " + std::to_string(part.reserved) + " reserved");
    part.used = 0;
  }
  part.detail[partEntry::reservedCategories] = std::to_string(part.reserved);
  if (!p.contains("categoryNames") || !p["categoryNames"].is_array()) {
    check.refuse(at + "/categoryNames", "not a list");
  } else if (reservedGiven && static_cast<int>(p["categoryNames"].size()) > part.reserved) {
    check.refuse(at + "/categoryNames", "more names (" + std::to_string(p["categoryNames"].size()) + ") than the " +
                                            std::to_string(part.reserved) + " categories reserved");
  } else {
    for (std::size_t c = 0; c < p["categoryNames"].size() && c + 1 < part.names.size(); ++c)
      part.names[c + 1] = check.textValue(p["categoryNames"][c], at + "/categoryNames/" + std::to_string(c), nameWidth);
  }
  if (!p.contains("studies") || !p["studies"].is_array()) {
    check.refuse(at + "/studies", "not a list");
    return part;
  }
  const Json& studies = p["studies"];
  if (studies.size() > static_cast<std::size_t>(lastStudy)) check.refuse(at + "/studies", "more than 999 studies");
  for (std::size_t i = 0; i < studies.size() && i < static_cast<std::size_t>(lastStudy); ++i) {
    const Json& study = studies[i];
    const std::string sat = at + "/studies/" + std::to_string(i);
    ImportedStudy imported;
    if (!study.is_object()) {
      check.refuse(sat, "not an object");
      part.studies.push_back(imported);
      continue;
    }
    if (!study.contains("study") || study["study"] != static_cast<int>(i) + 1)
      check.refuse(sat + "/study", "not " + std::to_string(i + 1) + ": studies must run 1, 2, ... in order");
    imported.status = check.text(study, "status", sat, 1);
    if (imported.status != "Y" && imported.status != "D") check.refuse(sat + "/status", "not \"Y\" or \"D\"");
    imported.startDate = check.text(study, "startDate", sat, dateWidth);
    if (imported.status == "Y" && !isScreenDate(imported.startDate))
      check.refuse(sat + "/startDate", "not a date mm-dd-yyyy");
    if (study.contains("comments") && !study["comments"].is_null()) {
      if (!study["comments"].is_array() || study["comments"].size() != 2) {
        check.refuse(sat + "/comments", "not a list of 2 comments");
      } else {
        imported.hasFile = true;
        for (std::size_t k = 0; k < 2; ++k)
          imported.comments[k] =
              check.textValue(study["comments"][k], sat + "/comments/" + std::to_string(k), commentWidth);
      }
    }
    const std::size_t count = i < samples.size() ? samples[i] : 0;
    if (study.contains("samples") && !study["samples"].is_array()) check.refuse(sat + "/samples", "not a list");
    if (count > 0 && (!imported.hasFile || imported.status != "Y"))
      check.refuse(sat + "/samples", "samples of a study without comments or not in use");
    if (count > static_cast<std::size_t>(mostSamples))
      check.refuse(sat + "/samples", "more samples than a study can hold");
    part.studies.push_back(imported);
  }
  return part;
}

// A sample of the document as the values to write; `amounts` false when it
// has none (no record in the category-amount file).
SampleValues sampleValues(Checker& check, const Json& j, const std::string& at, const ImportedPart& part,
                          bool& amounts) {
  SampleValues v;
  v.deleted = check.text(j, "deleted", at, 1);
  v.date = check.text(j, "date", at, dateWidth);
  v.size = check.numberText(j, "size", at);
  v.defective = check.numberText(j, "defective", at);
  const auto list = j.find("amounts");
  amounts = list != j.end() && !list->is_null();
  if (amounts) {
    if (!list->is_array()) {
      check.refuse(at + "/amounts", "not a list");
    } else {
      v.amounts.reserve(list->size());
      for (std::size_t c = 0; c < list->size(); ++c) {
        std::string text;
        std::optional<std::string> stored;
        if (!textOfValue((*list)[c], text) || !(stored = storedText(text))) {
          check.refuse(at + "/amounts/" + std::to_string(c), "not a number or text");
          stored = std::string();
        }
        v.amounts.push_back(std::move(*stored));
      }
    }
    if (part.reserved == 0) check.refuse(at + "/amounts", "amounts for a part without categories");
  }
  return v;
}

std::string samplePath(const SampleField& field, const std::string& at) {
  switch (field.kind) {
    case SampleField::Kind::Deleted: return at + "/deleted";
    case SampleField::Kind::Date: return at + "/date";
    case SampleField::Kind::Size: return at + "/size";
    case SampleField::Kind::Defective: return at + "/defective";
    case SampleField::Kind::Amount:
      return field.category == 0 ? at + "/amounts" : at + "/amounts/" + std::to_string(field.category - 1);
  }
  return at;
}

// The second reading: each sample checked and, while none is refused,
// written after the stored ones of its study.
struct SampleWriter {
  Session& s;
  const ImportedPart& part;
  std::vector<std::string>& refusals;
  long written = 0;
  std::size_t study = 0;
  bool appending = false;
  SampleAppend append;

  void take(std::size_t i, std::size_t k, const Json& j) {
    if (!appending || i != study) {
      finish();
      study = i;
      // Samples of other studies were refused at the first reading.
      appending = i < part.studies.size() && part.studies[i].hasFile;
      if (appending) beginAppend(s, append, static_cast<int>(i) + 1);
    }
    Checker check{refusals};
    const std::string at = "/part/studies/" + std::to_string(i) + "/samples/" + std::to_string(k);
    if (!j.is_object()) {
      check.refuse(at, "not an object");
      return;
    }
    if (!j.contains("sample") || j["sample"] != static_cast<long>(k) + 1)
      check.refuse(at + "/sample", "not " + std::to_string(k + 1) + ": samples must run 1, 2, ... in order");
    bool amounts = false;
    const SampleValues v = sampleValues(check, j, at, part, amounts);
    checkSample(v, part.used, part.reserved, [&](const SampleField& field, const std::string& message) {
      check.refuse(samplePath(field, at), message);
    });
    // Once one is refused nothing is kept: the rest are only checked.
    if (!refusals.empty()) return;
    writeSampleAt(s, append, static_cast<long>(k) + 1, v, amounts);
    ++written;
  }

  void finish() {
    if (appending) endAppend(s, append);
    appending = false;
  }
};

// The input, ready to be read again from where it stands now: itself when it
// can be repositioned, else (a pipe) a copy in a temporary file, which
// leaves no name behind.
class Rereadable {
 public:
  explicit Rereadable(std::istream& in) : in_(&in), start_(in.tellg()) {
    if (start_ != std::streampos(-1)) return;
    in.clear();
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/defchart-import-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw Failure{name + ": cannot keep a copy of the input: " + std::strerror(errno)};
    ::close(fd);
    copy_.open(name, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    ::unlink(name.c_str());
    if (in.peek() != std::char_traits<char>::eof()) copy_ << in.rdbuf();
    copy_.flush();
    if (!copy_) throw Failure{name + ": cannot keep a copy of the input"};
    in_ = &copy_;
    start_ = 0;
    rewind();
  }
  std::istream& stream() { return *in_; }
  void rewind() {
    in_->clear();
    in_->seekg(start_);
  }

 private:
  std::istream* in_;
  std::streampos start_;
  std::fstream copy_;
};

// "[json.exception.parse_error.101] parse error at line 3, column 7: syntax
// error ...; last read: '...'" as "3:7: syntax error ...": the place first,
// as the other messages have it, and not the bytes read (they may be the
// very bytes that are not UTF-8).
std::string parseErrorText(std::string what) {
  const std::size_t last = what.find("; last read:");
  if (last != std::string::npos) what.erase(last);
  const std::string lead = "parse error at line ";
  const std::size_t at = what.find(lead);
  const std::size_t column = what.find(", column ", at);
  const std::size_t colon = what.find(": ", column);
  if (at == std::string::npos || column == std::string::npos || colon == std::string::npos) return " " + what;
  return what.substr(at + lead.size(), column - at - lead.size()) + ":" + what.substr(column + 9, colon - column - 9) +
         ": not valid JSON: " + what.substr(colon + 2);
}

}  // namespace

ImportReport importPartJson(Session& s, int target, std::istream& in) {
  Defchart& st = s.st;
  ImportReport report;
  Rereadable input(in);
  std::vector<std::size_t> counts;
  const StreamedDocument first = readStreamed(
      input.stream(),
      [&](std::size_t study, std::size_t, Json&) {
        if (counts.size() <= study) counts.resize(study + 1);
        ++counts[study];
      },
      false);
  if (!first.syntaxError.empty()) {
    report.refusals.push_back(parseErrorText(first.syntaxError));
    return report;
  }
  for (const std::string& key : first.repeatedKeys) report.refusals.push_back(key + ": given twice");
  if (!report.refusals.empty()) return report;
  const ImportedPart part = checkPart(first.document, counts, report.refusals);
  if (!report.refusals.empty()) return report;

  rt::SaveScope save = openSave(st);
  s.file = dataFileName(st, "PA-LIB");
  openPartDirectory(st);
  const long entries = directoryEntryCount(st);
  if (target == 0) {
    const double n = static_cast<double>(directoryFileLength(st)) / directoryRecordLength + 1;
    target = static_cast<int>(rt::roundHalfEven(std::min(n, lastPart + 1.0)));
    if (target > lastPart) throw Failure{shownName(s.file) + ": No more parts can be added to directory."};
  } else if (target > entries || readDirectoryEntryAt(st, target).status != "D") {
    throw Failure{shownName(s.file) + ": part " + std::to_string(target) +
                  (target > entries ? " is not in the directory" : " is not a deleted entry")};
  }
  closePartDirectory(st);
  st.currentPart = target;
  for (std::size_t k = 1; k <= 10; ++k) st.partDetail[k] = part.detail[k];
  st.categoryNames = part.names;
  st.categoryNames[0] = std::to_string(part.used);
  // A number taken anew starts from empty files, whatever an earlier run
  // left under it (as the part save of the screens does).
  removeDataFile(st, partFileName(st));
  for (std::size_t i = 0; i < part.studies.size(); ++i) {
    removeDataFile(st, studyFileName(st, target, static_cast<int>(i) + 1));
    removeDataFile(st, categoryAmountFileName(st, target, static_cast<int>(i) + 1));
  }
  s.file = partFileName(st);
  openPartFile(st);
  savePartRecords(st);
  countStudies(st);
  for (std::size_t i = 0; i < part.studies.size(); ++i)
    writeStudyEntry(st, st.studyDirectoryBase + static_cast<int>(i) + 1,
                    {part.studies[i].status, part.studies[i].startDate});
  closePartFile(st);
  for (std::size_t i = 0; i < part.studies.size(); ++i) {
    if (!part.studies[i].hasFile) continue;
    st.currentStudy = static_cast<int>(i) + 1;
    s.file = studyFileName(st);
    openStudyFile(st);
    writeStudyComment(st, 1, part.studies[i].comments[0]);
    writeStudyComment(st, 2, part.studies[i].comments[1]);
    closeStudyHandle(st);
  }
  input.rewind();
  SampleWriter writer{s, part, report.refusals, 0, 0, false, {}};
  const StreamedDocument second =
      readStreamed(input.stream(), [&](std::size_t study, std::size_t k, Json& j) { writer.take(study, k, j); });
  writer.finish();
  if (!second.syntaxError.empty()) throw Failure{"the input changed while it was read"};
  // A refused sample: the save is left uncommitted, and so undone.
  if (!report.refusals.empty()) return report;
  s.file = dataFileName(st, "PA-LIB");
  openPartDirectory(st);
  writeDirectoryEntry(st, {"Y", part.detail[partEntry::number], part.detail[partEntry::description]});
  commitSave(st, save);
  report.part = target;
  report.studies = static_cast<int>(part.studies.size());
  report.samples = writer.written;
  return report;
}

}  // namespace defchart::cli
