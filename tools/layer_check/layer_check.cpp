/*
 * Checks the includes of a source tree against a table of layers in a markdown document.
 * parseTable turns each row into a rule, a path prefix with the prefixes its files may include.
 * checkTree then lists the .h and .cpp files, picks the rule for each and puts its quoted includes
 * through mayInclude. What is wrong with the table or the tree is collected as text beside the
 * results, so one bad row or file does not hide the rest. Paths are compared without their
 * extension, so one row covers a header and its source.
 */
#include "tools/layer_check/layer_check.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace layer_check {

namespace fs = std::filesystem;

namespace {

std::string_view trim(std::string_view s) {
  // The carriage return counts as blank, so a document with CRLF line ends reads like one with LF.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Empty lines are kept, because parseTable takes line numbers from the index; a newline at the
// very end adds no line. "a\n\nb\n" gives "a", "" and "b". The views point into the text and must
// not outlive it.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

// The cells of a table line "| a | b |" (outer bars optional).
std::vector<std::string_view> cells(std::string_view line) {
  line = trim(line);
  if (!line.empty() && line.front() == '|') line.remove_prefix(1);
  if (!line.empty() && line.back() == '|') line.remove_suffix(1);
  std::vector<std::string_view> out;
  // Even an empty line gives one (empty) cell, so separatorRow never sees a row without cells,
  // which all_of would accept.
  for (;;) {
    const std::size_t bar = line.find('|');
    out.push_back(trim(line.substr(0, bar)));
    if (bar == std::string_view::npos) break;
    line.remove_prefix(bar + 1);
  }
  return out;
}

bool separatorRow(const std::vector<std::string_view>& row) {
  return std::all_of(row.begin(), row.end(), [](std::string_view c) {
    // Colons mark the alignment, so ":-:" passes; the last test refuses a cell of colons alone.
    return !c.empty() && c.find_first_not_of("-: ") == std::string_view::npos && c.find('-') != std::string_view::npos;
  });
}

// A prefix as the table may name it: folders of the source tree separated
// by single slashes, starting with one of the checked folders.
bool wellFormedPrefix(std::string_view p) {
  // With these refused, no part the loop below cuts out is empty.
  if (p.empty() || p.front() == '/' || p.back() == '/' || p.find("//") != std::string_view::npos) return false;
  if (p.find_first_of(" \t\\`*") != std::string_view::npos) return false;
  std::string_view rest = p;
  for (;;) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  const std::string_view top = p.substr(0, p.find('/'));
  return std::find(sourceFolders.begin(), sourceFolders.end(), top) != sourceFolders.end();
}

// The text of a cell that is exactly one `code` span, or false.
bool codeSpan(std::string_view cell, std::string& out) {
  if (cell.size() < 3 || cell.front() != '`' || cell.back() != '`') return false;
  std::string_view inner = cell.substr(1, cell.size() - 2);
  if (inner.find('`') != std::string_view::npos) return false;
  out = std::string(inner);
  return true;
}

std::string at(int line, const std::string& what) { return "docs line " + std::to_string(line) + ": " + what; }

// A path without its extension: "a/b/c.h" -> "a/b/c".
std::string_view stem(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder's name, so "a.b/c" stays whole.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) return path.substr(0, dot);
  return path;
}

std::string_view folder(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

// Whether `prefix` is the start of `path` at a folder boundary (or all of it).
bool startsPath(std::string_view path, std::string_view prefix) {
  // The character after the prefix decides: "runtime/screen" starts "runtime/screen/x" but not
  // "runtime/screens".
  return path.size() >= prefix.size() && path.substr(0, prefix.size()) == prefix &&
         (path.size() == prefix.size() || path[prefix.size()] == '/');
}

std::string ruleText(const Rule& r) {
  std::string text = "row `" + r.prefix + "` (docs line " + std::to_string(r.line) + ") allows ";
  if (r.allowed.empty()) return text + "its own files only";
  for (std::size_t i = 0; i < r.allowed.size(); ++i) text += (i ? ", " : "") + r.allowed[i];
  return text;
}

// The quoted name of an `#include "..."` line, or false.
bool quotedInclude(std::string_view line, std::string& name) {
  // Blanks around the "#" are accepted and includes in angle brackets are passed over. Conditions
  // are not evaluated, so an include under an #if counts whatever its condition.
  line = trim(line);
  if (line.empty() || line.front() != '#') return false;
  line = trim(line.substr(1));
  constexpr std::string_view word = "include";
  if (line.substr(0, word.size()) != word) return false;
  line = trim(line.substr(word.size()));
  if (line.empty() || line.front() != '"') return false;
  const std::size_t close = line.find('"', 1);
  if (close == std::string_view::npos) return false;
  name = std::string(line.substr(1, close - 1));
  return true;
}

}  // namespace

// Finds the heading, then the first table below it, its separator line and its rows. A fault
// before the rows ends the parse with no rules; a faulty row is reported and left out, and the
// rows after it are still read. Callers must therefore look at problems as well as rules.
Table parseTable(std::string_view markdown) {
  Table table;
  const std::vector<std::string_view> all = lines(markdown);
  std::size_t i = 0;
  while (i < all.size() && trim(all[i]) != tableHeading) ++i;
  if (i == all.size()) {
    table.problems.push_back("no section \"" + std::string(tableHeading) + "\"");
    return table;
  }
  const int headingLine = static_cast<int>(i) + 1;
  // The first table of the section (which ends at the next heading).
  ++i;
  while (i < all.size() && trim(all[i]).substr(0, 1) != "|" && trim(all[i]).substr(0, 1) != "#") ++i;
  if (i == all.size() || trim(all[i]).substr(0, 1) != "|") {
    table.problems.push_back(at(headingLine, "the section has no table"));
    return table;
  }
  // Each row must have as many cells as the header. With two as the minimum, row[0] and row[1]
  // below exist; further columns are counted but not read.
  const std::size_t columns = cells(all[i]).size();
  if (columns < 2) {
    table.problems.push_back(
        at(static_cast<int>(i) + 1, "the table needs two columns: the files and what they may include"));
    return table;
  }
  ++i;
  if (i == all.size() || !separatorRow(cells(all[i]))) {
    table.problems.push_back(at(static_cast<int>(i) + 1, "the table's header is not followed by its |---| line"));
    return table;
  }
  // The first line that does not begin with a bar ends the table, though cells() itself could do
  // without that bar.
  for (++i; i < all.size() && trim(all[i]).substr(0, 1) == "|"; ++i) {
    const int line = static_cast<int>(i) + 1;
    const std::vector<std::string_view> row = cells(all[i]);
    if (row.size() != columns) {
      table.problems.push_back(
          at(line, "the row has " + std::to_string(row.size()) + " cells, the header " + std::to_string(columns)));
      continue;
    }
    Rule rule;
    rule.line = line;
    if (!codeSpan(row[0], rule.prefix) || !wellFormedPrefix(rule.prefix)) {
      table.problems.push_back(at(line, "the first cell must be one `folder` or `folder/file` of " +
                                            std::string("runtime, defchart, doeview or standins, not \"") +
                                            std::string(row[0]) + "\""));
      continue;
    }
    bool good = true;
    std::string_view list = row[1];
    // A dash of either kind leaves the allowed list empty: the row's files may include their own
    // unit only.
    if (list != "-" && list != "\u2014") {
      for (;;) {
        const std::size_t comma = list.find(',');
        std::string entry;
        // A comma at the end leaves an empty last item, which codeSpan refuses, so the row is
        // reported.
        const std::string_view item = trim(list.substr(0, comma));
        if (!codeSpan(item, entry) || !wellFormedPrefix(entry)) {
          table.problems.push_back(at(line, "`" + rule.prefix + "` may include \"" + std::string(item) +
                                                "\": name each `folder` or `folder/file`, separated by commas"));
          good = false;
          break;
        }
        rule.allowed.push_back(entry);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
      }
    }
    // One bad entry drops the whole row; a rule with half its list would report includes that the
    // document means to allow.
    if (!good) continue;
    // The first row for a prefix stands. Rows dropped above are not in the rules, so they do not
    // count as duplicates.
    const auto same =
        std::find_if(table.rules.begin(), table.rules.end(), [&](const Rule& r) { return r.prefix == rule.prefix; });
    if (same != table.rules.end()) {
      table.problems.push_back(
          at(line, "`" + rule.prefix + "` has a row already (line " + std::to_string(same->line) + ")"));
      continue;
    }
    table.rules.push_back(std::move(rule));
  }
  // Said only when nothing else was found, since dropped rows already explain an empty list.
  if (table.rules.empty() && table.problems.empty()) table.problems.push_back(at(headingLine, "the table has no rows"));
  return table;
}

Table readTable(const fs::path& document) {
  std::ifstream in(document, std::ios::binary);
  if (!in) {
    Table table;
    table.problems.push_back("cannot read " + document.string());
    return table;
  }
  // The rules and messages hold copies, so the table may outlive this text.
  const std::string text(std::istreambuf_iterator<char>(in), {});
  return parseTable(text);
}

// The longest matching prefix wins: with rows `runtime` and `runtime/terminal`,
// "runtime/terminal/terminal.h" gets the second. The result points into table.rules and lasts only
// while that is unchanged; it is null when no row applies.
const Rule* ruleFor(const Table& table, std::string_view path) {
  const std::string_view s = stem(path);
  const Rule* best = nullptr;
  for (const Rule& r : table.rules)
    if (startsPath(s, r.prefix) && (!best || r.prefix.size() > best->prefix.size())) best = &r;
  return best;
}

// The include is taken as a path from the root, as the table writes them; a bare file name
// therefore matches no prefix.
bool mayInclude(const Table& table, std::string_view file, std::string_view include) {
  const Rule* own = ruleFor(table, file);
  if (!own) return false;
  const Rule* theirs = ruleFor(table, include);
  const std::string_view target = stem(include);
  if (theirs == own) return true;
  // The plain files of the same folder; not one that has a row of its own.
  if (folder(include) == folder(file) && !(theirs && theirs->prefix == target)) return true;
  // An allowed entry must be at least as long as the prefix of the target's own row, so allowing a
  // folder does not open a part that has its own row. Allowing `runtime` (7 characters) admits
  // "runtime/screen.h" under row `runtime`, but not "runtime/terminal/terminal.h" under row
  // `runtime/terminal` (16), which must be named itself.
  const std::size_t unit = theirs ? theirs->prefix.size() : 0;
  return std::any_of(own->allowed.begin(), own->allowed.end(),
                     [&](const std::string& a) { return startsPath(target, a) && a.size() >= unit; });
}

Findings checkTree(const fs::path& root, const Table& table) {
  Findings findings;
  std::vector<std::string> files;
  for (std::string_view top : sourceFolders) {
    const fs::path dir = root / top;
    std::error_code ec;
    // A checked folder that the tree does not have is no problem.
    if (!fs::is_directory(dir, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      const fs::path& p = it->path();
      if (!it->is_regular_file(ec) || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
      // Relative to the root and with forward slashes, the form the table's prefixes have.
      files.push_back(p.lexically_relative(root).generic_string());
    }
    if (ec) findings.problems.push_back("cannot list " + dir.string() + ": " + ec.message());
  }
  // Directories are listed in no fixed order; sorting gives the same report on each run.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    const Rule* rule = ruleFor(table, file);
    if (!rule) {
      findings.problems.push_back(file + ": no row of the table applies to it");
      continue;
    }
    std::ifstream in(root / file, std::ios::binary);
    if (!in) {
      findings.problems.push_back(file + ": cannot be read");
      continue;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      std::string include;
      // The name is filled in only when quotedInclude succeeds, so that test must come first.
      if (quotedInclude(line, include) && !mayInclude(table, file, include))
        findings.violations.push_back({file, number, include, ruleText(*rule)});
    }
  }
  return findings;
}

// Begins with file:line:, the form many editors can jump to.
std::string describe(const Violation& v) {
  return v.file + ":" + std::to_string(v.line) + ": #include \"" + v.include + "\" is not allowed: " + v.rule;
}

}  // namespace layer_check
