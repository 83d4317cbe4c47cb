// The CSV writer and the streaming reader.
#include "defchart/cli/csv.h"

namespace defchart::cli {

// Writes and reads CSV records, one at a time. The writer appends to a string and quotes a field
// only if it holds a comma, a quote or a line end, doubling inner quotes: a"b becomes "a""b". The
// reader takes bytes straight from the stream buffer and keeps its line counters in CsvReader, so
// the same reader must be used for the whole input.
void appendCsvRecord(std::string& out, const std::vector<std::string>& fields) {
  bool first = true;
  for (const std::string& f : fields) {
    if (!first) out += ',';
    first = false;
    if (f.find_first_of(",\"\r\n") == std::string::npos) {
      out += f;
      continue;
    }
    out += '"';
    for (char c : f) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

bool readCsvRecord(CsvReader& r, std::vector<std::string>& fields, std::string& error) {
  std::streambuf* buf = r.in.rdbuf();
  using traits = std::streambuf::traits_type;
  fields.clear();
  error.clear();
  if (!r.started) {
    r.started = true;
    static constexpr char bom[] = "\xEF\xBB\xBF";
    // The mark's bytes are taken one by one, as a stream buffer need not allow stepping back over
    // several of them.
    if (buf->sgetc() == static_cast<unsigned char>(bom[0])) {
      std::string seen;
      for (int i = 0; i < 3 && buf->sgetc() == static_cast<unsigned char>(bom[i]); ++i)
        seen += traits::to_char_type(buf->sbumpc());
      if (seen.size() != 3) {
        // Not a byte-order mark after all: the bytes belong to the first field.
        fields.push_back(seen);
      }
    }
  }
  // Bytes kept from an incomplete mark already make a record, even if nothing follows.
  if (fields.empty() && buf->sgetc() == traits::eof()) return false;
  r.recordLine = r.line;
  if (fields.empty()) fields.emplace_back();
  for (;;) {
    int c = buf->sbumpc();
    if (c == traits::eof()) return true;
    if (c == ',') {
      fields.emplace_back();
      continue;
    }
    if (c == '\n') {
      ++r.line;
      return true;
    }
    if (c == '\r') {
      if (buf->sgetc() == '\n') buf->sbumpc();
      ++r.line;
      return true;
    }
    // A quote opens a quoted field only while the field is empty; in ab"c it is an ordinary
    // character.
    if (c == '"' && fields.back().empty()) {
      // A quoted field, up to the closing quote.
      for (;;) {
        int q = buf->sbumpc();
        if (q == traits::eof()) {
          error = "quoted field not closed before the end of the file";
          return false;
        }
        if (q == '"') {
          if (buf->sgetc() == '"') {
            buf->sbumpc();
            fields.back() += '"';
            continue;
          }
          break;
        }
        // Line ends inside quotes move the line count but not recordLine, so messages name the
        // line where the record starts.
        if (q == '\n') ++r.line;
        fields.back() += traits::to_char_type(q);
      }
      continue;
    }
    fields.back() += traits::to_char_type(c);
  }
}

}  // namespace defchart::cli
