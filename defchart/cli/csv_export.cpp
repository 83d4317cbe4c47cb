// A study's samples as CSV.
#include "defchart/cli/csv.h"
#include "defchart/cli/exchange_columns.h"
#include "defchart/cli/exchange_text.h"
#include "defchart/cli/exports.h"
#include "defchart/cli/part_reading.h"

namespace defchart::cli {

// Writes a header row and then one row per stored sample, each going to the stream before the next
// is read. The header comes from categoryColumns, which the CSV import also uses to match columns,
// so an exported file fits the same part again. Each row has the header's field count: a sample
// without amounts gets empty fields.
void exportStudyCsv(Session& s, int study, std::ostream& out) {
  Defchart& st = s.st;
  const std::vector<std::string> categories = categoryColumns(st);
  std::vector<std::string> row = sampleColumns;
  row.insert(row.end(), categories.begin(), categories.end());
  std::string text;
  appendCsvRecord(text, row);
  out << text;
  forEachStoredSample(s, study, [&](const StoredSample& sample) {
    row.clear();
    row.push_back(std::to_string(sample.number));
    row.push_back(exchangedText(sample.record.deleteMark));
    row.push_back(exchangedText(sample.record.sampleDate));
    row.push_back(exchangedText(sample.record.sampleSize));
    row.push_back(exchangedText(sample.record.defectiveCount));
    for (std::size_t c = 0; c < categories.size(); ++c)
      row.push_back(sample.hasAmounts && c < sample.amounts.size() ? exchangedText(sample.amounts[c]) : std::string());
    text.clear();
    appendCsvRecord(text, row);
    out << text;
  });
}

}  // namespace defchart::cli
