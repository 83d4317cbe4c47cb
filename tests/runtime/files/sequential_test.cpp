/*
 * Checks reading delimited values from text files, and opening and deleting files by DOS-style
 * names. Values are read through a numbered handle that is opened, asked for its end before each
 * read, and closed. Misuse shows up as error numbers in the log, whose default answer gives the
 * failed step up so that the test runs on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/files.h"
#include "runtime/runtime.h"
#include "support.h"

namespace {

using qc::testing::ErrorLog;
using qc::testing::readBytes;
using qc::testing::TempDir;
using qc::testing::writeBytes;
namespace fs = std::filesystem;

// Asking for the end before each read keeps error 62 out of the log. The handle is closed so that
// the next case can rewrite the file and open it again.
std::vector<std::string> readAll(rt::Runtime& rt, const std::string& name) {
  std::vector<std::string> values;
  rt::openInput(rt, 1, name);
  while (!rt::atEndOfFile(rt, 1)) values.push_back(rt::inputValue(rt, 1));
  rt::closeFile(rt, 1);
  return values;
}

TEST(SequentialInput, ValuesAndTheirDelimiters) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    V values;
  };
  // The text with B,C is split into two literals because a hex escape takes in all hex digits
  // after it, and B and C are such digits. An empty line gives one empty value, but a file with
  // nothing before its end gives none.
  const Case cases[] = {
      {"C:\\QC\r\nC\r\nX\r\nACME PLANT 2\r\n", V{"C:\\QC", "C", "X", "ACME PLANT 2"}},
      {"C:\\QC\nC\nX\nACME", V{"C:\\QC", "C", "X", "ACME"}},  // LF only, no final line end
      {"A\r\nB\r\n\x1a", V{"A", "B"}},                        // end-of-file character
      {"A\x1a"
       "B,C\r\n",
       V{"A"}},                                      // wherever it stands
      {"  spaced  ,\tTAB\t\n", V{"spaced", "TAB"}},  // blanks around values dropped
      {"\"A, B\",C\n", V{"A, B", "C"}},              // quotes hold commas
      {"  \" kept \"  ,x\n", V{" kept ", "x"}},      // and blanks
      {"\"open\nnext\n", V{"open", "next"}},         // an unclosed quote ends at the line
      {"\r\nHEAD\r\n", V{"", "HEAD"}},               // an empty line is an empty value
      {"a,,b\n", V{"a", "", "b"}},
      {"", V{}},
      {"\x1a", V{}},
  };
  TempDir tmp;
  rt::Runtime rt;
  ErrorLog log;
  qc::testing::recordErrors(rt, log);
  for (const Case& c : cases) {
    writeBytes(tmp.path() / "SP.DAT", c.text);
    EXPECT_EQ(readAll(rt, tmp / "SP.DAT"), c.values) << c.text;
  }
  EXPECT_TRUE(log.numbers.empty());
}

TEST(SequentialInput, ReadingPastTheEndRaises62) {
  TempDir tmp;
  writeBytes(tmp.path() / "EXPT.CNF", "ONE\r\n");
  rt::Runtime rt;
  ErrorLog log;
  qc::testing::recordErrors(rt, log);
  rt::openInput(rt, 1, tmp / "EXPT.CNF");
  EXPECT_EQ(rt::inputValue(rt, 1), "ONE");
  // The line end after ONE is consumed with the value, so the file is already at its end and no
  // empty value follows.
  EXPECT_TRUE(rt::atEndOfFile(rt, 1));
  EXPECT_EQ(rt::inputValue(rt, 1), "");
  EXPECT_EQ(log.numbers, std::vector<int>{62});
}

TEST(OutputAndDelete, OpenOutputEmptiesAndDeleteRemoves) {
  TempDir tmp;
  const std::string name = tmp / "PAP-3.1";
  writeBytes(name, "old contents");
  rt::Runtime rt;
  ErrorLog log;
  qc::testing::recordErrors(rt, log);

  rt::openOutput(rt, 3, name);
  // Nothing is written in between: opening for output is what empties the file.
  rt::closeFile(rt, 3);
  EXPECT_EQ(readBytes(name), "");
  rt::openOutput(rt, 3, tmp / "NEW");  // created
  rt::closeFile(rt, 3);
  EXPECT_TRUE(fs::exists(tmp / "NEW"));

  rt::openRecordFile(rt, 2, name, 30);
  // The open file is recognised although this name differs in case and separator from the one it
  // was opened with.
  rt::deleteFile(rt, tmp.path().string() + "\\pap-3.1");  // 55: it is open
  EXPECT_TRUE(fs::exists(name));
  rt::closeFile(rt, 2);
  rt::deleteFile(rt, tmp.path().string() + "\\pap-3.1");
  EXPECT_FALSE(fs::exists(name));
  rt::deleteFile(rt, name);                       // 53: gone
  rt::deleteFile(rt, tmp / "NO-DIR/PAP-3.1");     // 76: no such directory
  rt::deleteFile(rt, tmp.path().string());        // 75: a directory
  rt::openInput(rt, 1, tmp / "MISSING");          // 53
  rt::openInput(rt, 1, tmp / "NO-DIR\\MISSING");  // 76
  rt::openInput(rt, 1, tmp / "NEW\\X");           // 76: NEW is a file
  rt::openInput(rt, 1, tmp.path().string());      // 75
  // The explicit length keeps the NUL in the name; built from the bare literal, the name would end
  // after A.
  rt::openInput(rt, 1, std::string("A\0B", 3));   // 64
  EXPECT_EQ(log.numbers, (std::vector<int>{55, 53, 76, 75, 53, 76, 76, 75, 64}));
  EXPECT_TRUE(rt.files.empty());  // nothing given up stays open
}

}  // namespace
