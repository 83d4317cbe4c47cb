// RFC 4180 CSV: records of fields separated by commas, ended by CR LF (LF
// alone is read too); a field in double quotes may hold commas, quotes (as
// "") and line ends. The reader streams: one record at a time.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace defchart::cli {

// Appends the record, each field quoted where it must be, and CR LF.
void appendCsvRecord(std::string& out, const std::vector<std::string>& fields);

struct CsvReader {
  explicit CsvReader(std::istream& input) : in(input) {}
  std::istream& in;
  long line = 1;        // line of the next character
  long recordLine = 0;  // line the last record read began on
  bool started = false;
};

// Reads the next record into `fields`. Returns false at the end of the
// input; `error` is then set when the input ended inside a quoted field.
// A byte-order mark at the start is skipped; an empty last line is no record.
bool readCsvRecord(CsvReader& reader, std::vector<std::string>& fields, std::string& error);

}  // namespace defchart::cli
