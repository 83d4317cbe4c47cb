// Samples from a CSV appended to a study: the header matched to the sample
// columns and the part's categories, each row checked, all rows written in
// one save or none.
#include <map>
#include <optional>

#include "defchart/cli/csv.h"
#include "defchart/cli/exchange_columns.h"
#include "defchart/cli/exchange_text.h"
#include "defchart/cli/imports.h"
#include "defchart/cli/part_reading.h"
#include "defchart/cli/sample_appending.h"
#include "defchart/cli/study_creation.h"
#include "defchart/data/record_files.h"

namespace defchart::cli {

namespace {

// What a column of the file holds.
struct Column {
  enum class Kind { Sample, Deleted, Date, Size, Defective, Amount } kind = Kind::Sample;
  // Numbered from 1 for amount columns; 0 for the other kinds.
  int category = 0;
};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Matches the header to the columns; refusals for what cannot be matched.
std::vector<Column> matchHeader(Session& s, const std::vector<std::string>& header, long line,
                                std::vector<std::string>& refusals) {
  Defchart& st = s.st;
  // Uses the names the export writes. They are distinct when letter case is ignored, so no
  // category overwrites another in `known`.
  const std::vector<std::string> categories = categoryColumns(st);
  std::map<std::string, Column> known;
  // Must stay in the order and length of sampleColumns, as the loop below pairs the two by index.
  const Column::Kind fixed[] = {Column::Kind::Sample, Column::Kind::Deleted, Column::Kind::Date, Column::Kind::Size,
                                Column::Kind::Defective};
  for (std::size_t i = 0; i < sampleColumns.size(); ++i) known[sampleColumns[i]] = {fixed[i], 0};
  for (std::size_t c = 0; c < categories.size(); ++c)
    known[lowerCase(categories[c])] = {Column::Kind::Amount, static_cast<int>(c) + 1};
  // Names of categories reserved but not in use, to say so.
  std::map<std::string, int> unused;
  const long reserved = reservedCategories(st);
  // Starts just after the used categories and stops at 80 at the latest. With 5 used and 8
  // reserved, it covers 6, 7 and 8.
  for (long c = static_cast<long>(categories.size()) + 1; c <= reserved && c <= 80; ++c) {
    const std::string name(trimmed(exchangedText(st.categoryNames[static_cast<std::size_t>(c)])));
    // emplace keeps an existing entry, so of two unused categories with the same name the lower
    // number is reported.
    if (!name.empty()) unused.emplace(lowerCase(name), static_cast<int>(c));
    unused.emplace("category " + std::to_string(c), static_cast<int>(c));
  }
  std::vector<Column> columns;
  std::map<std::string, bool> seen;
  const std::string at = std::to_string(line) + ": ";
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string& raw = header[i];
    const std::string where = at + "column " + std::to_string(i + 1) + ": ";
    if (!validUtf8(raw)) {
      refusals.push_back(where + "header is not valid UTF-8");
      // A placeholder keeps `columns` in step with the header, so later columns keep their index.
      // It is never used for rows, because the refusal ends the import before any row is read.
      columns.push_back({});
      continue;
    }
    const std::string name = lowerCase(std::string(trimmed(raw)));
    auto it = known.find(name);
    if (it == known.end()) {
      auto u = unused.find(name);
      if (u != unused.end()) {
        refusals.push_back(where + quoted(raw) + " is category " + std::to_string(u->second) + ", beyond the " +
                           std::to_string(categories.size()) + " categories the part uses");
      } else {
        refusals.push_back(where + "unknown column " + quoted(raw));
      }
      columns.push_back({});
      continue;
    }
    // Names are compared trimmed and in lower case, so "Date" and " date " count as the same
    // column twice.
    if (seen[name]) refusals.push_back(where + "column " + quoted(raw) + " appears twice");
    seen[name] = true;
    columns.push_back(it->second);
  }
  // The sample and deleted columns may be left out, and so may category columns.
  for (const char* required : {"date", "size", "defective"})
    if (!seen[required]) refusals.push_back(at + "no column " + quoted(required));
  return columns;
}

// Names the column a checkSample message is about as the user's header spells it, so the message
// can be found in the file.
std::string columnName(const std::vector<std::string>& header, const std::vector<Column>& columns,
                       const SampleField& field) {
  // Category 0 stands for the amounts taken together, for which no single column can be named.
  if (field.kind == SampleField::Kind::Amount && field.category == 0) return "category amounts";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column& c = columns[i];
    const bool same =
        (field.kind == SampleField::Kind::Amount && c.kind == Column::Kind::Amount && c.category == field.category) ||
        (field.kind == SampleField::Kind::Deleted && c.kind == Column::Kind::Deleted) ||
        (field.kind == SampleField::Kind::Date && c.kind == Column::Kind::Date) ||
        (field.kind == SampleField::Kind::Size && c.kind == Column::Kind::Size) ||
        (field.kind == SampleField::Kind::Defective && c.kind == Column::Kind::Defective);
    if (same) return "column " + quoted(std::string(trimmed(header[i])));
  }
  // An amount whose category has no column in this file is named by its number.
  return "category " + std::to_string(field.category);
}

}  // namespace

// The part must be loaded, since its number and category names are read from the state. Study 0
// creates a new study. An empty refusal list in the report means that all rows were saved;
// otherwise none were.
ImportReport importStudyCsv(Session& s, int study, std::istream& in) {
  Defchart& st = s.st;
  ImportReport report;
  report.part = st.currentPart;
  CsvReader reader(in);
  std::vector<std::string> header;
  std::string error;
  if (!readCsvRecord(reader, header, error)) {
    report.refusals.push_back(std::to_string(reader.line) + ": " + (error.empty() ? "no header row" : error));
    return report;
  }
  const std::vector<Column> columns = matchHeader(s, header, reader.recordLine, report.refusals);
  // Header trouble ends the import before a save is opened, as rows cannot be assigned to columns
  // that were not matched.
  if (!report.refusals.empty()) return report;
  const int used = static_cast<int>(categoryColumns(st).size());
  const int reserved = static_cast<int>(std::min(reservedCategories(st), 80L));

  // Opened before createStudy, so that a new study disappears together with its rows when the
  // import is given up.
  rt::SaveScope save = openSave(st);
  if (study == 0) study = createStudy(s);
  requireStoredStudy(s, study);
  report.study = study;
  SampleAppend append;
  beginAppend(s, append, study);
  std::vector<std::string> fields;
  SampleValues sample;
  for (;;) {
    if (!readCsvRecord(reader, fields, error)) {
      // A false return without an error is the ordinary end of the input; with one, the last
      // quoted field was never closed.
      if (!error.empty()) report.refusals.push_back(std::to_string(reader.recordLine) + ": " + error);
      break;
    }
    const std::string at = std::to_string(reader.recordLine) + ": ";
    if (fields.size() == 1 && fields[0].empty()) continue;  // a blank line
    // A row must have as many fields as the header, because fields are matched to columns by index
    // alone. The loop goes on after a refusal so that one run reports the faults of all rows.
    if (fields.size() != header.size()) {
      report.refusals.push_back(at + std::to_string(fields.size()) + " fields, the header has " +
                                std::to_string(header.size()));
      continue;
    }
    // Starts afresh for every row, so no value carries over from the row before. Without a deleted
    // column the sample counts as not deleted.
    sample = SampleValues{};
    sample.deleted = "N";
    // One slot per used category; those without a column in the file stay empty and go to
    // checkSample that way.
    sample.amounts.assign(static_cast<std::size_t>(used), std::string());
    bool readable = true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::optional<std::string> text = storedText(trimmed(fields[i]));
      if (!text) {
        report.refusals.push_back(
            at + "column " + quoted(std::string(trimmed(header[i]))) +
            (validUtf8(fields[i]) ? ": a character the record files cannot hold" : ": not valid UTF-8"));
        // The remaining fields are still looked at, so every unreadable one is reported, but
        // checkSample is skipped because the sample is incomplete.
        readable = false;
        continue;
      }
      switch (columns[i].kind) {
        case Column::Kind::Sample: break;  // the position in the file decides
        case Column::Kind::Deleted:
          // Empty becomes N and small letters become capitals; other text is passed on as it
          // stands for checkSample to judge.
          sample.deleted = text->empty() ? "N" : (*text == "y" ? "Y" : (*text == "n" ? "N" : *text));
          break;
        case Column::Kind::Date: sample.date = *text; break;
        case Column::Kind::Size: sample.size = *text; break;
        case Column::Kind::Defective: sample.defective = *text; break;
        // Categories count from 1 and slots from 0: category 3 fills amounts[2]. The header only
        // matches used categories, so the index stays within the slots.
        case Column::Kind::Amount: sample.amounts[static_cast<std::size_t>(columns[i].category - 1)] = *text; break;
      }
    }
    if (!readable) continue;
    // Compared by count because the list may already hold refusals from earlier rows; only new
    // ones mean that this row failed.
    const std::size_t before = report.refusals.size();
    checkSample(sample, used, reserved, [&](const SampleField& field, const std::string& message) {
      report.refusals.push_back(at + columnName(header, columns, field) + ": " + message);
    });
    if (report.refusals.size() != before) continue;
    if (append.last >= mostSamples) {
      report.refusals.push_back(at + "the study cannot hold more than " + std::to_string(mostSamples) + " samples");
      continue;
    }
    // Once anything is refused nothing more is written: the save is
    // given up at the end, and the rows are only checked.
    if (report.refusals.empty()) {
      appendSample(s, append, sample);
      ++report.samples;
    }
  }
  endAppend(s, append);
  if (!report.refusals.empty()) {
    // Rows written before the first refusal were counted, but none of them stay.
    report.samples = 0;
    return report;  // the scope rolls back what was written
  }
  // The only path that keeps the rows; it comes after endAppend, so the append is finished before
  // the save is committed.
  commitSave(st, save);
  return report;
}

}  // namespace defchart::cli
