// The include directions between the source folders: the sources keep the
// table of docs/ARCHITECTURE.md, and the check itself, on small trees of its
// own, finds what breaks a table and says which table cannot be read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/layer_check/layer_check.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// QC_SOURCE_DIR has to be defined by the build as the root of the source tree, since
// docs/ARCHITECTURE.md is looked up below it and the file names in the table are relative to it.
const fs::path sourceRoot = QC_SOURCE_DIR;

layer_check::Table realTable() { return layer_check::readTable(sourceRoot / "docs" / "ARCHITECTURE.md"); }

// The table is checked for problems before the tree: with a row missing or misread, the violations
// found would say nothing about the sources.
TEST(Layers, TheSourcesKeepTheTableOfTheArchitecture) {
  const layer_check::Table table = realTable();
  ASSERT_THAT(table.problems, IsEmpty());
  const layer_check::Findings found = layer_check::checkTree(sourceRoot, table);
  EXPECT_THAT(found.problems, IsEmpty());
  // All violations are joined into one text and compared with the empty string, so a failing run
  // prints every offending include at once and not just how many there are.
  std::string against;
  for (const layer_check::Violation& v : found.violations) against += layer_check::describe(v) + "\n";
  EXPECT_EQ(against, "") << "includes against docs/ARCHITECTURE.md \"" << layer_check::tableHeading << "\"";
}

// ---------------------------------------------------------------------------
// The check on a table and trees of its own.

const char* const smallTable = R"(# Architecture

## Layers

Text before the rules.

## Which folder may use which

Some words about the table.

| Files | May include | What |
|---|---|---|
| `runtime` | `runtime/print` | services |
| `runtime/print` | `runtime` | printing |
| `runtime/terminal` | `runtime` | console |
| `defchart` | `runtime` | state |
| `defchart/shell` | `runtime`, `defchart` | widgets |
| `defchart/shell/option_menu` | `runtime`, `defchart`, `defchart/shell`, `defchart/data` | the menu |
| `defchart/data` | `runtime`, `defchart`, `defchart/shell` | screens |
| `defchart/charts` | `runtime`, `defchart/data/record_files` | reports |

## State records

| Not | The rules |
|---|---|
| `standins` | - |
)";

// Throws where a test would assert, because the fatal gtest assertions cannot be used in a
// function that returns a value. The exception fails the calling test before it can index into
// rules that were not read.
layer_check::Table parsedSmallTable() {
  layer_check::Table table = layer_check::parseTable(smallTable);
  if (!table.problems.empty()) throw std::runtime_error(table.problems.front());
  return table;
}

// Rows keep the order of the document, so rules[5] is the sixth row, the one for the option menu.
// The table under "State records" must add nothing, which the count of 8 and the missing rule for
// `standins` both show.
TEST(LayerCheck, ReadsTheRowsOfTheSectionsFirstTable) {
  const layer_check::Table table = parsedSmallTable();
  ASSERT_THAT(table.rules, SizeIs(8));
  EXPECT_EQ(table.rules[5].prefix, "defchart/shell/option_menu");
  // The entries come without their backquotes and in the order in which the cell lists them.
  EXPECT_EQ(table.rules[5].allowed,
            (std::vector<std::string>{"runtime", "defchart", "defchart/shell", "defchart/data"}));
  EXPECT_EQ(table.rules[5].line, 18);
  EXPECT_EQ(layer_check::ruleFor(table, "standins/pkgmenu/main.cpp"), nullptr) << "a row of another section";
}

// Two steps decide each case: the longest row that fits the including file gives the allowed
// entries, then the included file must fall under one of them without belonging to a longer row. A
// file's own row counts as allowed without being listed, as runtime/screen.cpp with
// runtime/screen.h shows.
TEST(LayerCheck, TheLongestRowDecidesAndEachEntryStopsAtLongerRows) {
  const layer_check::Table table = parsedSmallTable();
  struct Case {
    const char* file;
    const char* include;
    bool allowed;
  };
  // As an example, defchart/data/part_directory.cpp fits both `defchart` and `defchart/data`, and
  // the longer one decides. That row allows `defchart/shell`, which covers shell/frame.h, but
  // shell/option_menu.h has its own longer row and so would need an entry of its own.
  const Case cases[] = {
      {"runtime/screen.cpp", "runtime/screen.h", true},
      {"runtime/printer.cpp", "runtime/print/setting.h", true},
      {"runtime/printer.cpp", "runtime/terminal/terminal.h", false},
      {"runtime/print/pdf.cpp", "runtime/cp437.h", true},
      // `runtime` does not reach into the longer row runtime/terminal.
      {"runtime/print/pdf.cpp", "runtime/terminal/terminal.h", false},
      // A folder with no row of its own belongs to the row above it.
      {"runtime/deep/inner.cpp", "runtime/screen.h", true},
      {"runtime/screen.cpp", "runtime/deep/inner.h", true},
      // The own folder, but not a file of it that has a row of its own.
      {"defchart/shell/frame.cpp", "defchart/shell/prompts.h", true},
      {"defchart/shell/frame.cpp", "defchart/shell/option_menu.h", false},
      {"defchart/shell/option_menu.cpp", "defchart/shell/option_menu.h", true},
      {"defchart/shell/option_menu.cpp", "defchart/shell/frame.h", true},
      {"defchart/shell/option_menu.cpp", "defchart/data/part_screens.h", true},
      {"defchart/data/part_directory.cpp", "defchart/shell/frame.h", true},
      {"defchart/data/part_directory.cpp", "defchart/shell/option_menu.h", false},
      {"defchart/data/part_directory.cpp", "defchart/charts/chart_menu.h", false},
      {"defchart/data/part_directory.cpp", "defchart/state.h", true},
      // A file entry covers that file only, its name to the end.
      {"defchart/charts/chart_menu.cpp", "defchart/data/record_files.h", true},
      {"defchart/charts/chart_menu.cpp", "defchart/data/samples_screen.h", false},
      {"defchart/charts/chart_menu.cpp", "defchart/data/record_files_cache.h", false},
      {"defchart/state.h", "runtime/keys.h", true},
      {"defchart/state.h", "defchart/charts/chart_data.h", false},
      {"defchart/main.cpp", "defchart/state.h", true},
      {"defchart/data/part_directory.cpp", "elsewhere/thing.h", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(layer_check::mayInclude(table, c.file, c.include), c.allowed) << c.file << " -> " << c.include;
}

// A temporary source tree.
class Tree {
 public:
  // mkdtemp writes the unique name over the six X characters in place, so it needs a writable
  // buffer and the path is first made a string. The X characters must stay at the end of the name.
  Tree() {
    std::string name = (fs::temp_directory_path() / "qc-layers-XXXXXX").string();
    if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    root_ = name;
  }
  // The error_code overload keeps a failed removal from throwing, since an exception leaving a
  // destructor would end the whole test run.
  ~Tree() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The object owns its directory: a copy would remove it while the other one is still in use.
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  // The path is relative to the root, and missing folders are created first because ofstream does
  // not make them. Writing a path again replaces its content, which lets a test break a file and
  // then restore it.
  void write(const std::string& path, const std::string& text) const {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path, std::ios::binary) << text;
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

const char* const partDirectory =
    "// The part directory.\n#include \"defchart/data/part_directory.h\"\n\n"
    "#include <vector>\n#include \"defchart/shell/frame.h\"\n";

// Lays out a tree that keeps smallTable, the table it also writes as its own document. A file
// added here needs a row that fits it and includes which that row allows, or the tests that expect
// no findings fail.
void writeSmallTree(const Tree& tree) {
  tree.write("docs/ARCHITECTURE.md", smallTable);
  tree.write("runtime/screen.h", "#pragma once\n");
  tree.write("runtime/screen.cpp", "#include \"runtime/screen.h\"\n");
  tree.write("defchart/state.h", "#pragma once\n#include \"runtime/screen.h\"\n");
  tree.write("defchart/shell/frame.h", "#include \"defchart/state.h\"\n");
  tree.write("defchart/shell/option_menu.h", "#include \"defchart/state.h\"\n");
  tree.write("defchart/data/part_directory.h", "#include \"defchart/state.h\"\n");
  tree.write("defchart/data/part_directory.cpp", partDirectory);
  // Neither tests nor other files than .h and .cpp are checked.
  tree.write("tests/defchart/part_directory_test.cpp", "#include \"defchart/shell/option_menu.h\"\n");
  // If this were read it would be a violation, as the row `defchart/data` has no entry for
  // `defchart/charts`.
  tree.write("defchart/data/notes.txt", "#include \"defchart/charts/chart_menu.h\"\n");
}

// Checks the same file three times, allowed, broken and restored, so the finding can only come
// from the added line. The table is read once, as only a source file changes in between.
TEST(LayerCheck, AnIncludeAgainstTheTableIsReportedWhereItStandsAndItsRemovalPasses) {
  Tree tree;
  writeSmallTree(tree);
  const layer_check::Table table = layer_check::readTable(tree.root() / "docs" / "ARCHITECTURE.md");
  ASSERT_THAT(table.problems, IsEmpty());
  layer_check::Findings found = layer_check::checkTree(tree.root(), table);
  EXPECT_THAT(found.problems, IsEmpty());
  EXPECT_THAT(found.violations, IsEmpty());

  // The blanks before and after the # are legal for the preprocessor, so the check has to
  // recognise the directive in this form too.
  tree.write("defchart/data/part_directory.cpp",
             std::string(partDirectory) + "  #  include \"defchart/shell/option_menu.h\"\n");
  found = layer_check::checkTree(tree.root(), table);
  EXPECT_THAT(found.problems, IsEmpty());
  ASSERT_THAT(found.violations, SizeIs(1));
  const layer_check::Violation& v = found.violations[0];
  EXPECT_EQ(v.file, "defchart/data/part_directory.cpp");
  EXPECT_EQ(v.line, 6);
  EXPECT_EQ(v.include, "defchart/shell/option_menu.h");
  // The reason names the row that decided and its line in the document, here 19, so the reader can
  // go straight to the rule.
  EXPECT_EQ(v.rule, "row `defchart/data` (docs line 19) allows runtime, defchart, defchart/shell");
  EXPECT_EQ(layer_check::describe(v),
            "defchart/data/part_directory.cpp:6: #include \"defchart/shell/option_menu.h\" is not allowed: " + v.rule);

  tree.write("defchart/data/part_directory.cpp", partDirectory);
  found = layer_check::checkTree(tree.root(), table);
  EXPECT_THAT(found.problems, IsEmpty());
  EXPECT_THAT(found.violations, IsEmpty());
}

// A file without a row is a problem of the table and not a violation: there is no rule to hold its
// include against, so the violations stay empty.
TEST(LayerCheck, AFileNoRowAppliesToIsReportedByName) {
  Tree tree;
  writeSmallTree(tree);
  tree.write("standins/pkgmenu/pkgmenu.cpp", "#include \"runtime/screen.h\"\n");
  const layer_check::Findings found =
      layer_check::checkTree(tree.root(), layer_check::readTable(tree.root() / "docs" / "ARCHITECTURE.md"));
  EXPECT_EQ(found.problems,
            std::vector<std::string>{"standins/pkgmenu/pkgmenu.cpp: no row of the table applies to it"});
  EXPECT_THAT(found.violations, IsEmpty());
}

TEST(LayerCheck, ATableThatCannotBeReadSaysWhereAndWhy) {
  const std::string heading = "# Architecture\n\n## Which folder may use which\n\n";
  const std::string header = "| Files | May include | What |\n|---|---|---|\n";
  struct Case {
    const char* name;
    std::string markdown;
    // Only a part of the message, looked for with HasSubstr.
    const char* problem;
  };
  const Case cases[] = {
      {"no section", "# Architecture\n\n## Layers\n\n" + header + "| `runtime` | - | x |\n",
       "no section \"## Which folder may use which\""},
      {"no table in the section", heading + "Words.\n\n## Next\n\n" + header + "| `runtime` | - | x |\n",
       "docs line 3: the section has no table"},
      {"a header without its line", heading + "| Files | May include | What |\n| `runtime` | - | x |\n",
       "docs line 6: the table's header is not followed by its |---| line"},
      {"a cell too few", heading + header + "| `runtime` | `runtime/print` |\n",
       "docs line 7: the row has 2 cells, the header 3"},
      {"a prefix not as code", heading + header + "| runtime | - | x |\n", "docs line 7: the first cell must be one"},
      {"a prefix outside the sources", heading + header + "| `tests/support` | - | x |\n",
       "docs line 7: the first cell must be one"},
      {"an entry not as code", heading + header + "| `runtime` | `runtime/print`, runtime/vector | x |\n",
       "docs line 7: `runtime` may include \"runtime/vector\""},
      {"an entry that climbs out", heading + header + "| `runtime` | `runtime/../tests` | x |\n",
       "docs line 7: `runtime` may include \"`runtime/../tests`\""},
      {"a row twice", heading + header + "| `runtime` | - | x |\n| `doeview` | - | x |\n| `runtime` | - | y |\n",
       "docs line 9: `runtime` has a row already (line 7)"},
      {"no rows", heading + header + "\nText.\n", "docs line 3: the table has no rows"},
  };
  for (const Case& c : cases) {
    const layer_check::Table table = layer_check::parseTable(c.markdown);
    // Exactly one problem is wanted, so a single mistake must not bring further messages with it.
    // The assertion also guards the access to problems[0].
    ASSERT_THAT(table.problems, SizeIs(1)) << c.name;
    EXPECT_THAT(table.problems[0], HasSubstr(c.problem)) << c.name;
  }
  // A document that cannot be opened is returned as a problem like the others, not thrown.
  EXPECT_THAT(layer_check::readTable("/nonexistent/ARCHITECTURE.md").problems,
              ::testing::ElementsAre("cannot read /nonexistent/ARCHITECTURE.md"));
}

}  // namespace
