// Imports refused: exit status 1, every refused value named on standard
// error by its line and column or its JSON path, all of them in one run, in
// UTF-8 as the file has them, and not one byte of the data path changed.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "defchart/cli/exchange_text.h"
#include "support/dir_snapshot.h"

namespace defchart::cli::testing {
namespace {

using qc::testing::snapshot;
using Json = nlohmann::json;

// Part 1 of the demo: five categories in use of 20 reserved.
const std::string header = "sample,deleted,date,size,defective,SCRATCH,DENT,BURR,CRACK,MISSING HOLE\r\n";
const std::string goodRow = "1,N,10-01-2026,200,9,2,2,1,1,3\r\n";

// One import that must be refused. check() writes the file, runs the import and compares standard
// error with `lines` in order, the summary line included where there is one.
struct Refusal {
  const char* name;
  std::string file;  // "t.csv" or "t.json", written with `content`
  std::string content;
  std::vector<std::string> args;   // after "import"; the file follows
  std::vector<std::string> lines;  // standard error; "@" stands for the file's path, "*" for any text
};

// Each JSON case starts from a real export with one thing changed, so the refusal can only come
// from that change.
class Refusals : public CliTest {
 protected:
  Json part1;  // part 1 of the demo as exported

  void SetUp() override {
    CliTest::SetUp();
    const CliRun exported = cliOn(data, {"export", "--part", "1"});
    // A fatal failure here also keeps the test body from running, so no case is built from a
    // failed export.
    ASSERT_EQ(exported.status, 0) << exported.err;
    part1 = Json::parse(exported.out);
  }

  // The change is made on a copy: part1 stays as exported, and the cases do not depend on each
  // other or on their order.
  std::string part1With(const std::function<void(Json&)>& change) const {
    Json doc = part1;
    change(doc);
    return doc.dump();
  }

  // Runs one import and checks its exit status, its empty standard output, its error lines and the
  // data path. The checks do not stop at the first mismatch, so a wrong message still leaves the
  // data path compared.
  void check(const Refusal& r) {
    SCOPED_TRACE(r.name);
    const std::string path = writeFile(r.file, r.content);
    const auto before = snapshot(data);
    std::vector<std::string> args{"import"};
    args.insert(args.end(), r.args.begin(), r.args.end());
    args.push_back(path);
    const CliRun run = cliOn(data, args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> lines = linesOf(run.err);
    EXPECT_EQ(lines.size(), r.lines.size()) << run.err;
    // The loop is bounded by both sizes: with a line too many or too few, already reported above,
    // the lines that do pair up are still compared and neither vector is read past its end.
    for (std::size_t i = 0; i < lines.size() && i < r.lines.size(); ++i) {
      std::string pattern = r.lines[i];
      // The search goes on behind the inserted path. Starting at the same place again would find
      // an '@' inside the path itself and never end.
      for (std::size_t at = pattern.find('@'); at != std::string::npos; at = pattern.find('@', at + path.size()))
        pattern.replace(at, 1, path);
      EXPECT_TRUE(globMatch(pattern, lines[i])) << "line " << i + 1 << ": " << lines[i] << "\nexpected " << r.lines[i];
    }
    // This matters most for the cases with a \xff byte: the message has to name the place without
    // passing the bad byte on.
    EXPECT_TRUE(validUtf8(run.err)) << run.err;
    const auto after = snapshot(data);
    EXPECT_EQ(after, before) << qc::testing::difference(before, after);
  }
};

const std::vector<std::string> intoStudy1{"--part", "1", "--study", "1"};
// The summary for exactly one refused value. Cases with two spell out their own line, as the
// wording changes to "2 values refused".
const std::string oneRefused = "defchart: @: 1 value refused; nothing imported";

TEST_F(Refusals, CsvRowsAndHeaders) {
  const Refusal cases[] = {
      {"a size that is no number",
       "t.csv",
       header + "1,N,10-01-2026,abc,9,2,2,1,1,3\r\n",
       intoStudy1,
       {"defchart: @:2: column \"size\": \"abc\" is not a whole number*", oneRefused}},
      {"a defective count above the size",
       "t.csv",
       header + "1,N,10-01-2026,5,9,2,2,1,1,3\r\n",
       intoStudy1,
       {"defchart: @:2: column \"defective\": \"9\" is above the sample size 5", oneRefused}},
      {"an unknown column",
       "t.csv",
       "date,size,defective,FOO\r\n10-01-2026,200,9,1\r\n",
       intoStudy1,
       {"defchart: @:1: column 4: unknown column \"FOO\"", oneRefused}},
      {"a category beyond the used ones",
       "t.csv",
       "date,size,defective,category 6\r\n10-01-2026,200,9,9\r\n",
       intoStudy1,
       {"defchart: @:1: column 4: \"category 6\" is category 6, beyond the 5 categories*", oneRefused}},
      {"amounts below the defective count",
       "t.csv",
       header + "1,N,10-01-2026,200,9,1,1,1,1,1\r\n",
       intoStudy1,
       {"defchart: @:2: category amounts: add up to 5, below the defective count 9", oneRefused}},
      {"a day that does not exist",
       "t.csv",
       header + "1,N,02-30-2026,200,9,2,2,1,1,3\r\n",
       intoStudy1,
       {"defchart: @:2: column \"date\": \"02-30-2026\" is not a date*", oneRefused}},
      {"a row cut short",
       "t.csv",
       header + goodRow + "2,N,10-02-2026,200",
       intoStudy1,
       {"defchart: @:3: 4 fields, the header has 10", oneRefused}},
      {"a quoted field open at the end",
       "t.csv",
       header + "1,N,\"10-01-2026,200,9,2,2,1,1,3\r\n",
       intoStudy1,
       {"defchart: @:2: quoted field not closed*", oneRefused}},
      {"bytes that are not UTF-8",
       "t.csv",
       header + "1,N,10-01-2026,200,9,2,2,1,1,\xff\r\n",
       intoStudy1,
       {"defchart: @:2: column \"MISSING HOLE\": not valid UTF-8", oneRefused}},
      {"a value named as the file has it",
       "t.csv",
       header + "1,N,10-01-2026,2\xc3\xa9,9,2,2,1,1,3\r\n",
       intoStudy1,
       {"defchart: @:2: column \"size\": \"2\xc3\xa9\" is not a whole number*", oneRefused}},
      {"every bad row of the file",
       "t.csv",
       header + "1,N,10-01-2026,abc,9,2,2,1,1,3\r\n" + goodRow + "3,N,10-03-2026,200,9,1,1,1,1,1\r\n",
       intoStudy1,
       {"defchart: @:2: column \"size\": *", "defchart: @:4: category amounts: *",
        "defchart: @: 2 values refused; nothing imported"}},
      {"a new study with a bad row",
       "t.csv",
       header + goodRow + "2,X,10-02-2026,200,9,2,2,1,1,3\r\n",
       {"--part", "1", "--new-study"},
       {"defchart: @:3: column \"deleted\": \"X\" is not Y or N", oneRefused}},
  };
  // The cases share one data path, which works because check() expects each refusal to leave it
  // unchanged.
  for (const Refusal& r : cases) check(r);
}

TEST_F(Refusals, JsonParts) {
  const std::string exported = part1.dump();
  std::string notUtf8 = exported;
  // The bad byte is put into the finished text because dump() throws on a string that is not
  // UTF-8. The part number must occur in the export: otherwise find() gives npos and replace()
  // throws.
  notUtf8.replace(notUtf8.find("BRACKET-100"), 11, "BRACKET-\xff");
  // The exported list already has 20 names, so one more makes 21 for 20 reserved. 4294967316 is
  // 2^32 + 20: cut down to 32 bits it would be 20, a permitted count, so the range has to be
  // checked before the value is narrowed. The entry in use is refused with a line about PA-LIB and
  // no summary, since no value of the file is at fault. The doubled key is inserted as text
  // because a Json object holds a key only once.
  const Refusal cases[] = {
      {"more category names than reserved",
       "t.json",
       part1With([](Json& d) { d["part"]["categoryNames"].push_back("EXTRA"); }),
       {},
       {"defchart: @:/part/categoryNames: *21*20*", oneRefused}},
      {"a part number of 16 characters",
       "t.json",
       part1With([](Json& d) { d["part"]["partNumber"] = "BRACKET-1000-ABC"; }),
       {},
       {"defchart: @:/part/partNumber: longer than 15 characters", oneRefused}},
      {"a file cut short",
       "t.json",
       exported.substr(0, exported.size() / 2),
       {},
       {"defchart: @:1:*: not valid JSON: *", oneRefused}},
      {"bytes that are not UTF-8", "t.json", notUtf8, {}, {"defchart: @:1:*: not valid JSON: *UTF-8*", oneRefused}},
      {"30 categories reserved",
       "t.json",
       part1With([](Json& d) { d["part"]["categoriesReserved"] = 30; }),
       {},
       {"defchart: @:/part/categoriesReserved: not 0, 20, 40 or 80", oneRefused}},
      {"a reserved count beyond an int",
       "t.json",
       part1With([](Json& d) { d["part"]["categoriesReserved"] = 4294967316u; }),
       {},
       {"defchart: @:/part/categoriesReserved: out of range", oneRefused}},
      {"a sample value named as the file has it",
       "t.json",
       part1With([](Json& d) {
         // The literal is split after \xa9 because a hex escape takes every hex digit that
         // follows, and the 0 of the date would become part of it.
         d["part"]["studies"][0]["samples"][0]["date"] =
             "\xc3\xa9"
             "0-01-2026";
       }),
       {},
       {"defchart: @:/part/studies/0/samples/0/date: \"\xc3\xa9"
        "0-01-2026\" is not a date*",
        oneRefused}},
      {"every bad sample of the part",
       "t.json",
       part1With([](Json& d) {
         // The two bad samples lie in different studies, so the import has to go on past the
         // first. The paths count from 0: samples/3 is the fourth sample.
         d["part"]["studies"][0]["samples"][0]["size"] = "abc";
         d["part"]["studies"][1]["samples"][3]["defective"] = 999;
       }),
       {},
       {"defchart: @:/part/studies/0/samples/0/size: \"abc\" is not a whole number*",
        "defchart: @:/part/studies/1/samples/3/defective: \"999\" is above the sample size*",
        "defchart: @: 2 values refused; nothing imported"}},
      {"an entry in use", "t.json", exported, {"--part", "1"}, {"defchart: */PA-LIB: part 1 is not a deleted entry"}},
      {"a key given twice",
       "t.json",
       std::string(exported).replace(exported.find("\"comment\":"), 0, "\"comment\":\"ONE\","),
       {},
       {"defchart: @:/part/comment: given twice", oneRefused}},
  };
  for (const Refusal& r : cases) check(r);
}

}  // namespace
}  // namespace defchart::cli::testing
