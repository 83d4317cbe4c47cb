// The parts and studies commands.
#include "defchart/cli/listings.h"

#include <string>

#include "defchart/cli/exchange_text.h"
#include "defchart/cli/json_values.h"
#include "defchart/cli/part_reading.h"
#include "runtime/ui/text.h"

namespace defchart::cli {

namespace {

// Pads a UTF-8 text with blanks to `width` characters (one column each).
std::string padded(const std::string& text, std::size_t width) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte
  // letter takes one column. A text wider than `width` is returned whole, which shifts the columns
  // after it.
  std::size_t chars = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  return chars >= width ? text : text + std::string(width - chars, ' ');
}

// Counts bytes, not characters, which is enough for the digits passed here.
std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string statusWord(const std::string& status) {
  if (status == "Y") return "in use";
  if (status == "D") return "deleted";
  return "unknown";
}

}  // namespace

// Text rows go out as the loop reaches them, while JSON is gathered in `list` and written once
// after the loop.
void listParts(Session& s, ListFormat format, std::ostream& out) {
  const std::vector<PartListEntry> parts = readPartList(s);
  Json list = Json::array();
  if (format == ListFormat::Text)
    out << padded("PART", 6) << padded("STATUS", 9) << padded("PART NUMBER", 17) << padded("DESCRIPTION", 17)
        << padded("CATEGORIES", 12) << "STUDIES\n";
  for (const PartListEntry& p : parts) {
    Json item;
    item["part"] = p.part;
    item["status"] = exchangedText(p.entry.status);
    std::string categories, studies;
    // Only a part in use is loaded for its counts. Another entry leaves those columns blank in the
    // text, and its JSON object has just `part` and `status`.
    if (p.entry.status == "Y") {
      item["partNumber"] = exchangedText(p.entry.partNumber);
      item["description"] = exchangedText(p.entry.partDescription);
      // This replaces the part held in `s.st`, so the counts must be taken before the next turn
      // loads another; after the listing the state holds the last part loaded, not the one from
      // before the call.
      loadStoredPart(s, p.part);
      const int used = std::stoi(s.st.categoryNames[0]);
      const int reserved = std::stoi(s.st.partDetail[partEntry::reservedCategories]);
      item["categoriesUsed"] = used;
      item["categoriesReserved"] = reserved;
      item["studies"] = s.st.studyCount;
      closePartFile(s.st);
      categories = std::to_string(used) + " of " + std::to_string(reserved);
      studies = std::to_string(s.st.studyCount);
    }
    if (format == ListFormat::Json) {
      list.push_back(item);
      continue;
    }
    // Part 12 is first right-aligned to 4 columns, then padded to 6, which leaves two blanks
    // before the status.
    std::string line = padded(rightAligned(std::to_string(p.part), 4), 6) + padded(statusWord(p.entry.status), 9) +
                       padded(exchangedText(p.entry.partNumber), 17) +
                       padded(exchangedText(p.entry.partDescription), 17) + padded(categories, 12) + studies;
    // A row whose last columns are empty would otherwise end in padding.
    out << rt::ui::withoutTrailingBlanks(line) << '\n';
  }
  // With no parts this still writes an object, with an empty `parts` list.
  if (format == ListFormat::Json) out << Json{{"parts", list}}.dump(2) << '\n';
}

// Lists the studies of the part in `s.st` and loads none itself, so the caller must have loaded
// it; `currentPart` names it in the JSON.
void listStudies(Session& s, ListFormat format, std::ostream& out) {
  Json list = Json::array();
  if (format == ListFormat::Text)
    out << padded("STUDY", 7) << padded("STATUS", 9) << padded("START DATE", 12) << "SAMPLES\n";
  for (const StudyListEntry& study : readStudyList(s)) {
    Json item;
    item["study"] = study.study;
    item["status"] = exchangedText(study.entry.status);
    item["startDate"] = exchangedText(study.entry.startDate);
    item["samples"] = study.samples;
    if (format == ListFormat::Json) {
      list.push_back(item);
      continue;
    }
    // The samples column is blank without a study file, which sets that case apart from a file
    // with 0 samples; the JSON gives `samples` in both cases.
    std::string line = padded(rightAligned(std::to_string(study.study), 5), 7) +
                       padded(statusWord(study.entry.status), 9) + padded(exchangedText(study.entry.startDate), 12) +
                       (study.hasStudyFile ? std::to_string(study.samples) : std::string());
    out << rt::ui::withoutTrailingBlanks(line) << '\n';
  }
  if (format == ListFormat::Json) out << Json{{"part", s.st.currentPart}, {"studies", list}}.dump(2) << '\n';
}

}  // namespace defchart::cli
