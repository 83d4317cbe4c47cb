// Start-up: EXPT.CNF, the cell size and graphics mode, function keys and the
// fields the program sets in the handed-over block.
#include "doeview/shell/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/screen.h"
#include "tests/doeview/shell/fixture.h"

namespace doeview::testing {
namespace {

namespace fs = std::filesystem;

// Runs only the start-up step, without any keys, and inspects the state it leaves. The block file
// supplies a cell size, EXPT.CNF may replace it, and the graphics mode follows from the result.
// Runtime settings left by an earlier program are filled in first where their reset is to be
// proved.
class StartUp : public DoeviewTest {};

// One configuration file and handed-over cell size, followed by the title, display type, cell size
// and graphics mode expected from them.
struct ConfigCase {
  const char* name;
  std::optional<std::string> file;  // nothing: no EXPT.CNF
  int handedWidth, handedHeight;
  std::string title, displayType;
  int width, height, mode;
};

TEST_F(StartUp, ConfigurationCellSizeAndGraphicsMode) {
  // Mode 2 goes with an 8 by 8 cell and mode 3 with the others, so 8 by 14 gives 3. Only capital C
  // and H change the cell. A file with the title alone counts as unread: even its title is not
  // kept.
  const std::vector<ConfigCase> cases = {
      {"C sets the 8 by 8 cell", "ACME\r\nC\r\n", 9, 14, "ACME", "C", 8, 8, 2},
      {"H sets the 9 by 14 cell", "ACME\r\nH\r\n", 8, 8, "ACME", "H", 9, 14, 3},
      {"lower-case c is neither, 9 by 14 handed over", "ACME\r\nc\r\n", 9, 14, "ACME", "c", 9, 14, 3},
      {"lower-case c is neither, 8 by 8 handed over", "ACME\r\nc\r\n", 8, 8, "ACME", "c", 8, 8, 2},
      {"another letter keeps the cell", "ACME\nM\n", 8, 8, "ACME", "M", 8, 8, 2},
      {"8 by 14 handed over is not the small cell", "ACME\nX\n", 8, 14, "ACME", "X", 8, 14, 3},
      {"an empty display type", "ACME\r\n\r\n", 9, 14, "ACME", "", 9, 14, 3},
      {"values separated by a comma", "ACME,C", 9, 14, "ACME", "C", 8, 8, 2},
      {"a quoted title holds a comma", "\"ACME, INC.\",H\r\n", 8, 8, "ACME, INC.", "H", 9, 14, 3},
      {"no EXPT.CNF, 8 by 8 handed over", std::nullopt, 8, 8, "", "", 8, 8, 2},
      {"no EXPT.CNF, nothing handed over", std::nullopt, 0, 0, "", "", 0, 0, 3},
      {"EXPT.CNF with the title alone", "ACME\r\n", 9, 14, "", "", 9, 14, 3},
      {"an empty EXPT.CNF", "", 8, 8, "", "", 8, 8, 2},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The directory is shared by the cases, so a file from the previous one would otherwise be
    // read by a case that wants none.
    fs::remove(work / "EXPT.CNF");
    if (c.file) writeText("EXPT.CNF", *c.file);
    ExperimentBlock b = smallExperiment();
    b.charWidth = static_cast<std::int16_t>(c.handedWidth);
    b.charHeight = static_cast<std::int16_t>(c.handedHeight);
    writeBlock(b);
    Doeview s{rt};
    // The empty script would end the run at the first key asked for, which is how a question
    // during start-up would be noticed.
    auto out = run("", [&] { startUp(s); });
    EXPECT_FALSE(out.scriptEnded || out.ended || out.handedOver) << "start-up asks nothing";
    EXPECT_EQ(s.config.reportTitle, c.title);
    EXPECT_EQ(s.config.displayType, c.displayType);
    EXPECT_EQ(s.block.charWidth, c.width);
    EXPECT_EQ(s.block.charHeight, c.height);
    EXPECT_EQ(s.graphicsMode, c.mode);
    EXPECT_EQ(s.block.reportVisited, -1.0f);
    EXPECT_TRUE(s.blockProblem.empty()) << s.blockProblem;
    EXPECT_TRUE(rt.files.empty()) << "EXPT.CNF is closed again";
    EXPECT_EQ(row(25), std::string(80, ' ')) << "a configuration problem shows no message";
    EXPECT_EQ(fs::exists(work / "EXPT.CNF"), c.file.has_value()) << "a missing EXPT.CNF is not created";
    EXPECT_FALSE(s.startUpStepsRunning);
  }
}

TEST_F(StartUp, FunctionKeysColoursAndTheHandedOverBlock) {
  ExperimentBlock b = smallExperiment(4);
  writeBlock(b);
  // Key texts, key line, colours and program directory all get values start-up must change; with
  // the defaults the checks below could pass without any reset.
  for (int n = 1; n <= 10; ++n) rt::setFunctionKeyText(rt, n, "LIST ");
  rt::showKeyLine(rt, true);
  rt::color(rt, 1, 2);
  rt.programDirectory.clear();
  auto out = run("", [&] { startUp(st); });
  EXPECT_FALSE(out.scriptEnded || out.ended);
  for (const std::string& t : rt.functionKeyTexts) EXPECT_EQ(t, "");
  EXPECT_FALSE(rt.keyLineVisible);
  EXPECT_EQ(rt.screen.fg, 15);
  EXPECT_EQ(rt.screen.bg, 9);
  EXPECT_FALSE(rt.programDirectory.empty()) << "the running program's directory is taken";
  EXPECT_EQ(st.block.factorCount, 2.0f);
  EXPECT_EQ(st.block.replicationCount, 4.0f);
  EXPECT_EQ(st.block.factorText(2, 2), "PRESSURE");
  // The last response of the last trial: reading it correctly shows that the slots of the response
  // table were decoded to the end.
  EXPECT_EQ(st.block.response(4, 4), "22");
  EXPECT_EQ(st.block.header(headerText::experimentId), "EXP-7");
  // The raw bytes stay as read, although start-up has already changed fields in the decoded block.
  EXPECT_EQ(st.blockBytes, encodeBlock(b));
}

}  // namespace
}  // namespace doeview::testing
