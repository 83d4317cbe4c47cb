// A whole part as JSON, written as it is read: the part's own fields, then
// each study with its samples one line each.
#include <string>

#include "defchart/cli/exchange_text.h"
#include "defchart/cli/exports.h"
#include "defchart/cli/json_values.h"
#include "defchart/cli/part_reading.h"

namespace defchart::cli {

namespace {

// The object's text without its closing brace, for members to follow.
std::string opened(const Json& object) {
  // `dump()` ends the object with "}", so dropping the last character leaves it open: {"study":1}
  // becomes {"study":1 and the caller goes on with a comma and the next member. The object must
  // already have a member, or that comma would follow the bare "{".
  std::string text = object.dump();
  text.pop_back();
  return text;
}

Json partObject(const Defchart& st) {
  Json part;
  part["entry"] = st.currentPart;
  part["partNumber"] = exchangedText(st.partDetail[partEntry::number]);
  part["description"] = exchangedText(st.partDetail[partEntry::description]);
  Json titles = Json::array();
  for (int k = 1; k <= 3; ++k)
    titles.push_back({{"name", exchangedText(st.partDetail[partEntry::titleName(k)])},
                      {"content", exchangedText(st.partDetail[partEntry::titleContent(k)])}});
  part["titleFields"] = titles;
  part["comment"] = exchangedText(st.partDetail[partEntry::comment]);
  const long reserved = reservedCategories(st);
  // Slot 0 of `categoryNames` holds the used count as text and the names start at slot 1;
  // `std::stoi` throws if that text is not a number.
  part["categoriesUsed"] = std::stoi(st.categoryNames[0]);
  part["categoriesReserved"] = reserved;
  Json names = Json::array();
  // With 20 reserved, slots 1 to 20 become list elements 0 to 19, and `checkPart` puts element c
  // back in slot c + 1.
  for (long c = 1; c <= reserved && c <= 80; ++c)
    names.push_back(exchangedText(st.categoryNames[static_cast<std::size_t>(c)]));
  part["categoryNames"] = names;
  return part;
}

Json sampleObject(const StoredSample& sample) {
  Json j;
  j["sample"] = sample.number;
  j["deleted"] = exchangedText(sample.record.deleteMark);
  j["date"] = exchangedText(sample.record.sampleDate);
  // A blank size or count stays "", while a blank amount below becomes null; `textOfValue` turns
  // both back into an empty text.
  j["size"] = numberOrText(exchangedText(sample.record.sampleSize), "");
  j["defective"] = numberOrText(exchangedText(sample.record.defectiveCount), "");
  // null means the sample has no amount record, which differs from a list of blank amounts: the
  // import keeps the two apart.
  if (!sample.hasAmounts) {
    j["amounts"] = nullptr;
  } else {
    Json amounts = Json::array();
    for (const std::string& a : sample.amounts) amounts.push_back(numberOrText(exchangedText(a), nullptr));
    j["amounts"] = amounts;
  }
  return j;
}

}  // namespace

// Takes the part's own fields from `s.st`, so the part must be loaded before the call. `onlyStudy`
// 0 writes every study.
void exportPartJson(Session& s, int onlyStudy, std::ostream& out) {
  Defchart& st = s.st;
  out << "{\"format\":\"defchart-part\",\"version\":1,\"part\":" << opened(partObject(st)) << ",\"studies\":[";
  bool firstStudy = true;
  for (const StudyListEntry& study : readStudyList(s)) {
    if (onlyStudy != 0 && study.study != onlyStudy) continue;
    Json head;
    head["study"] = study.study;
    head["status"] = exchangedText(study.entry.status);
    head["startDate"] = exchangedText(study.entry.startDate);
    // Null comments tell the import that the study has no file; its samples list is then left
    // empty.
    if (study.hasStudyFile) {
      const std::array<std::string, 2> comments = readStoredComments(s, study.study);
      head["comments"] = Json::array({exchangedText(comments[0]), exchangedText(comments[1])});
    } else {
      head["comments"] = nullptr;
    }
    out << (firstStudy ? "\n" : ",\n") << opened(head) << ",\"samples\":[";
    firstStudy = false;
    if (study.hasStudyFile) {
      bool firstSample = true;
      forEachStoredSample(s, study.study, [&](const StoredSample& sample) {
        out << (firstSample ? "\n" : ",\n") << sampleObject(sample).dump();
        firstSample = false;
      });
    }
    out << "]}";
  }
  // Closes the studies list, then the part left open by `opened`, then the document.
  out << "]}}\n";
}

}  // namespace defchart::cli
