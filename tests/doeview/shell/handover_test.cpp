// The experiment as handed over in EXPT.BLK and as handed back: only the
// three return fields change; a block the program cannot work on goes back
// untouched.
#include "doeview/shell/handover.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "doeview/shell/startup.h"
#include "runtime/screen.h"
#include "tests/doeview/shell/fixture.h"

namespace doeview::testing {
namespace {

namespace fs = std::filesystem;

// Runs the program from a block file to the hand-over and compares the file before and after, byte
// by byte. Sound blocks may differ only in the return fields, while refused ones must come back
// identical after the user has seen the reason and pressed a key. Screens that are gone by the end
// of a run are captured by callbacks set before the run and called when a given key is taken. The
// last test starts the built executable through the shell instead.
class HandOver : public DoeviewTest {
 protected:
  // The problem as shown from row 10, its lines joined by blanks.
  std::string shownProblem() const {
    std::string s;
    // The message starts on row 10 and ends at the first empty row, so the prompt further down is
    // not joined in.
    for (int r = 10; r <= 17; ++r) {
      std::string line = trimmedRow(r);
      if (line.empty()) break;
      if (!s.empty()) s += " ";
      // Message text starts in column 3, so the two leading blanks are dropped before the lines
      // are joined.
      s += line.substr(2);
    }
    return s;
  }
};

TEST_F(HandOver, EscOnTheCriteriaScreenHandsTheBlockBackWithTheThreeFields) {
  installProgram("anova");
  writeText("EXPT.CNF", "ACME\r\nC\r\n");
  ExperimentBlock b = smallExperiment();
  b.header(headerText::specialInstructions) = "KEEP DRY";
  const std::string handed = writeBlock(b, "TRAILING BYTES");
  // Guards the comparison below: a block without texts or trailing bytes would prove little about
  // their being kept.
  ASSERT_GT(handed.size(), static_cast<std::size_t>(blockSize) + 40) << "the text area is there";

  std::string leaving;
  // The title has to be read as Esc is taken, because the waiting message is on the screen by the
  // time run returns.
  whenKeyTaken(rt::keys::esc, [&] { leaving = row(2, 15, 26); });
  auto out = run("{ESC}", [&] { startProgram(st); });
  EXPECT_EQ(leaving, "ANOVA - CRITERIA SELECTION");
  EXPECT_TRUE(out.handedOver);
  EXPECT_EQ(out.handedOverTo, "anova");
  EXPECT_EQ(fs::path(out.handedOverPath), bin / "anova");
  EXPECT_EQ(row(13, 30, 29), "Please Wait - Loading Program");

  std::string expected = handed;
  // The length 4 is given because the bytes begin with zeros, which would end a plain C string at
  // once. Read as a little-endian single, 00 00 80 BF is 0xBF800000, or -1.
  expected.replace(3632, 4, std::string("\x00\x00\x80\xBF", 4));  // -1
  // Two 16-bit numbers, width then height. The C in EXPT.CNF is what turns the cell into 8 by 8.
  expected.replace(3640, 4, std::string("\x08\x00\x08\x00", 4));  // 8 by 8
  const std::string back = blockFile();
  ASSERT_EQ(back.size(), handed.size());
  // Comparing one byte at a time makes a failure name the offset of the first difference.
  for (std::size_t i = 0; i < back.size(); ++i) ASSERT_EQ(back[i], expected[i]) << "byte " << i;
  EXPECT_EQ(back.substr(4, 4), "\x11\x22\x33\x44");
  // These four bytes lie between the two replaced places, 3632 to 3635 and 3640 to 3643, so
  // writing the return fields as one run would destroy them.
  EXPECT_EQ(back.substr(3636, 4), "\xDE\xAD\xBE\xEF");
  EXPECT_FALSE(fs::exists(work / "EXPT.BLK.new"));
}

TEST_F(HandOver, WithoutEXPTCNFTheHandedOverCellGoesBack) {
  installProgram("anova");
  fs::remove(work / "EXPT.CNF");
  const std::string handed = writeBlock(smallExperiment());
  auto out = run("{ESC}", [&] { startProgram(st); });
  EXPECT_TRUE(out.handedOver);
  std::string expected = handed;
  // Only the -1 is expected here. With no display type read, the cell size keeps the value it came
  // with.
  expected.replace(3632, 4, std::string("\x00\x00\x80\xBF", 4));
  EXPECT_EQ(blockFile(), expected) << "9 by 14 as handed over";
}

struct HostileCase {
  const char* name;
  std::function<std::string(std::string)> damage;  // from the bytes of a sound block
  const char* problem;                             // part of the message
};

TEST_F(HandOver, ABlockThatCannotBeWorkedOnIsShownAndHandedBackUnchanged) {
  auto setReal = [](std::string b, int at, float v) {
    return b.replace(static_cast<std::size_t>(at), 4, realBytes(v));
  };
  // Slots are 4 bytes each and run seven to a column, so (2, 1) is slot 2 + 7 = 9, at byte 36 of
  // the table. That is the 9 the message has to name.
  const int nameSlot = blockOffset::factorTable + 4 * (2 + 7 * 1);  // (2, 1): factor 1's name
  // The cases go from broken sizes through slots pointing outside the file to counts out of range.
  // Each damage function gets a fresh sound block, so a case has one fault and its message can be
  // told from the others.
  const std::vector<HostileCase> cases = {
      {"empty", [](std::string) { return std::string(); }, "EXPT.BLK IS TOO SHORT: 0 BYTES, THE BLOCK NEEDS 3644"},
      {"too short", [](std::string b) { return b.substr(0, 100); }, "EXPT.BLK IS TOO SHORT: 100 BYTES"},
      {"one byte short", [](std::string b) { return b.substr(0, 3643); }, "TOO SHORT: 3643 BYTES"},
      {"a text slot past the end",
       [&](std::string b) {
         // The slot is overwritten with two 16-bit numbers, 10 and 65520, and the rest of the
         // block stays sound.
         return b.replace(static_cast<std::size_t>(nameSlot), 4, int16Bytes(10) + int16Bytes(0xFFF0));
       },
       "TEXT 9 OF THE FACTOR TABLE LIES OUTSIDE THE FILE"},
      {"the text area cut short", [](std::string b) { return b.substr(0, b.size() - 3); }, "LIES OUTSIDE THE FILE"},
      {"50 factors", [&](std::string b) { return setReal(b, blockOffset::factorCount, 50); },
       "EXPT.BLK: THE NUMBER OF FACTORS (50) MUST BE A WHOLE NUMBER FROM 1 TO 21"},
      {"factor count not a number", [](std::string b) { return b.replace(0, 4, std::string("\x00\x00\xC0\x7F", 4)); },
       "THE NUMBER OF FACTORS"},
      {"100 trials", [&](std::string b) { return setReal(b, blockOffset::trialCount, 100); }, "NUMBER OF TRIALS (100)"},
      {"5 replications", [&](std::string b) { return setReal(b, blockOffset::replicationCount, 5); },
       "NUMBER OF SAMPLES TO TEST (5)"},
      {"too many ANOVA items",
       [&](std::string) {
         ExperimentBlock x = smallExperiment();
         // Six factors pass the 1 to 21 check on the factor count, so the refusal has to come from
         // the number of ANOVA items.
         x.factorCount = 6;
         // The small experiment has two factors. The added ones need a valid number of levels, or
         // the levels check could refuse the block first.
         for (int f = 3; f <= 6; ++f) x.factorText(1, f) = "2";
         return encodeBlock(x);
       },
       "EXPT.BLK: THE EXPERIMENT HAS 22 ANOVA ITEMS WITH ITS INTERACTIONS; AT MOST 21 CAN BE ANALYSED"},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    installProgram("anova");
    const std::string bytes = c.damage(encodeBlock(smallExperiment()));
    writeText(blockFileName, bytes);
    // A new state for each case, so that a problem found in an earlier one cannot satisfy the
    // checks.
    Doeview s{rt};
    std::string shown, prompt;
    // Taking x ends the message screen, so both texts are captured at that moment.
    whenKeyTaken("x", [&] {
      shown = shownProblem();
      prompt = screenText();
    });
    auto out = run("x", [&] { startProgram(s); });
    EXPECT_NE(s.blockProblem.find(c.problem), std::string::npos) << s.blockProblem;
    // Joining the wrapped lines with single blanks must give back the whole message, which shows
    // that nothing was cut at the line ends.
    EXPECT_EQ(shown, s.blockProblem);
    EXPECT_NE(prompt.find("PRESS ANY KEY"), std::string::npos);
    EXPECT_TRUE(out.handedOver);
    EXPECT_EQ(out.handedOverTo, "anova");
    // The one key answers the message; a second question would have needed another.
    EXPECT_EQ(keysLeft(), 0u);
    EXPECT_EQ(row(13, 30, 29), "Please Wait - Loading Program");
    // Not even the -1 or the cell size is written into a refused block.
    EXPECT_EQ(blockFile(), bytes) << "handed back unchanged";
  }
}

TEST_F(HandOver, HostileTextsInTheBlock) {
  struct TextCase {
    const char* name;
    std::function<void(ExperimentBlock&)> damage;
    const char* problem;
  };
  // Sizes, slots and counts are sound here, so the block can be decoded and only the meaning of a
  // text is wrong. In the layout case trial 3 is "31": its first digit puts factor 1 at level 3,
  // though it has two. The 5000-character text checks that a quoted value is shortened to fit the
  // message.
  const std::vector<TextCase> cases = {
      {"a response NAN", [](ExperimentBlock& b) { b.response(1, 1) = "NAN"; },
       "EXPT.BLK: RESPONSE 1 OF TRIAL 1 (\"NAN\") IS NOT A NUMBER"},
      {"a response beyond single precision", [](ExperimentBlock& b) { b.response(2, 2) = "1E999"; },
       "EXPT.BLK: RESPONSE 2 OF TRIAL 2 (\"1E999\") IS NOT A NUMBER"},
      {"a layout digit above the levels", [](ExperimentBlock& b) { b.trialLayout[3] = "31"; },
       "EXPT.BLK: TRIAL 3 SETS FACTOR 1 TO LEVEL \"3\"; IT HAS 2 LEVELS"},
      {"a long levels text", [](ExperimentBlock& b) { b.factorText(1, 2) = std::string(5000, '7'); },
       "EXPT.BLK: FACTOR 2 HAS \"77777777777777777777...\" LEVELS; IT MUST HAVE 2, 3 OR 4"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    installProgram("anova");
    ExperimentBlock b = smallExperiment();
    c.damage(b);
    const std::string bytes = writeBlock(b);
    Doeview s{rt};
    std::string shown;
    whenKeyTaken("x", [&] { shown = shownProblem(); });
    auto out = run("x", [&] { startProgram(s); });
    EXPECT_EQ(s.blockProblem, c.problem);
    EXPECT_EQ(shown, c.problem);
    EXPECT_TRUE(out.handedOver);
    EXPECT_EQ(blockFile(), bytes);
  }
}

// The program itself, started without a block: one line on standard error,
// exit status 1, the terminal untouched.
TEST_F(HandOver, TheProgramWithoutEXPTBLKSaysSoAndEnds) {
  const fs::path exe = fs::path(QC_PACKAGE_DIR) / "doeview";
  // The executable is a separate build product, so its absence skips the test instead of failing
  // it.
  if (!fs::exists(exe)) GTEST_SKIP() << "the doeview program is not built";
  // The program looks for EXPT.BLK in its working directory, hence the cd into the test's own
  // directory, where none was written. Quotes keep paths with blanks whole.
  const std::string command = "cd '" + work.string() + "' && '" + exe.string() + "' >out.txt 2>err.txt </dev/null";
  const int status = std::system(command.c_str());
  // system returns a wait status; the exit code in it has meaning only after a normal exit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(readBytes(work / "out.txt"), "") << "nothing reaches the terminal";
  const std::string err = readBytes(work / "err.txt");
  EXPECT_NE(err.find("EXPT.BLK not found in the working directory"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

}  // namespace
}  // namespace doeview::testing
