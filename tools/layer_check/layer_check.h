// Which source folder may include which. The table of docs/ARCHITECTURE.md
// (section "## Which folder may use which") is read into rules, and the
// `#include "..."` lines of the program sources (runtime/, defchart/,
// doeview/, standins/) are checked against them.
//
// A row names the files it applies to by the start of their path without
// the extension: a folder ("runtime/print") or one file
// ("defchart/shell/option_menu"); the longest matching row applies. The
// files a row applies to are its unit. A file may include its own unit, the
// files of its own folder that have no row of their own, and whatever an
// entry of its row covers: an entry covers the files below it (or the file
// it names), except those whose unit is longer than the entry.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layer_check {

// The heading of the section that holds the table.
inline constexpr std::string_view tableHeading = "## Which folder may use which";
// The folders whose sources are checked, below the source root.
inline constexpr std::array<std::string_view, 4> sourceFolders{"runtime", "defchart", "doeview", "standins"};

struct Rule {
  std::string prefix;                // a folder, or a file without its extension
  std::vector<std::string> allowed;  // prefixes it may include besides its own unit
  int line = 0;                      // the row's line in the document
};

struct Table {
  std::vector<Rule> rules;
  std::vector<std::string> problems;  // what could not be read, with its line
};

// The table under `tableHeading` in a Markdown text. Its first column holds
// one `prefix`, its second the `prefixes` it may include, separated by
// commas, or "-" for none; further columns are not read.
Table parseTable(std::string_view markdown);
// The same from a file; a file that cannot be read is a problem.
Table readTable(const std::filesystem::path& document);

// The row that applies to a path (with or without its extension), or
// nullptr when none does.
const Rule* ruleFor(const Table& table, std::string_view path);
// Whether `file` may include `include`, both paths from the source root.
// `file` must have a row.
bool mayInclude(const Table& table, std::string_view file, std::string_view include);

struct Violation {
  std::string file;     // from the source root, '/' between folders
  int line = 0;         // of the include in the file
  std::string include;  // as written between the quotes
  std::string rule;     // the row that applies and what it allows
};

struct Findings {
  std::vector<Violation> violations;
  std::vector<std::string> problems;  // files no row applies to, files that cannot be read
};

// Every .h and .cpp file below the source folders of `root`, checked.
Findings checkTree(const std::filesystem::path& root, const Table& table);

// "FILE:LINE: #include "X" is not allowed: RULE", one line.
std::string describe(const Violation& v);

}  // namespace layer_check
