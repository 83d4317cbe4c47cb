// Whole runs of the experiment program, headless: a file argument, the
// handed-back screen and the list of experiment files.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "doeview/block/experiment_block.h"
#include "fixture.h"
#include "runtime/cp437.h"
#include "standins/anova/anova.h"

namespace {

using anova::testing::AnovaTest;
using anova::testing::smallExperiment;

// Adds to AnovaTest the steps these tests share: a scripted run, and reading and writing EXPT.BLK.
// Files outlast a run, so a second runAnova in the same test finds what the first one left; a
// block left there changes the screen the next run opens with.
class AnovaRun : public AnovaTest {
 protected:
  // The script holds the keys the run is fed. In the outcome, scriptEnded tells that the program
  // still wanted a key when the script ran out, handedOver that it passed control to another
  // program; both are false when it ended by itself. Without args the run opens on the handed-back
  // screen if EXPT.BLK exists, else on the list of files.
  rt::RunOutcome runAnova(std::string_view script, std::vector<std::string> args = {}) {
    return run(script, [&] { anova::runAnova(rt, args); });
  }
  // A gtest ASSERT cannot be used in a function that returns a value, so a failed decode is only
  // recorded here. Callers must assert the result before they dereference it.
  std::optional<doeview::ExperimentBlock> handedBlock() {
    std::string problem;
    auto b = doeview::decodeBlock(readBytes("EXPT.BLK"), problem);
    EXPECT_TRUE(b) << problem;
    return b;
  }
  // A block as the report program hands it back.
  void writeHandedBackBlock() {
    doeview::ExperimentBlock b;
    b.factorCount = 7;
    b.trialCount = 8;
    b.header(doeview::headerText::experimentId) = "WELD-L8";
    // A freshly built block has 0 here.
    b.reportVisited = -1;
    writeText("EXPT.BLK", doeview::encodeBlock(b));
  }
};

// The script is empty, so the hand-over has to happen without a single key.
TEST_F(AnovaRun, AFileArgumentIsWrittenToTheBlockAndHandedToTheReportProgram) {
  installProgram("doeview");
  writeText("T.EXP", smallExperiment);
  auto out = runAnova("", {"T.EXP"});
  EXPECT_TRUE(out.handedOver);
  EXPECT_EQ(out.handedOverTo, "doeview");
  EXPECT_EQ(out.handedOverPath, (bin / "doeview").string());
  auto b = handedBlock();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->factorCount, 2.0f);
  // Layouts are indexed from trial 1, with one digit for each factor: in trial 3, factor 1 is at
  // level 2 and factor 2 at level 3.
  EXPECT_EQ(b->trialLayout[3], "23");
  EXPECT_EQ(b->response(3, 1), "5.25");
  EXPECT_EQ(b->header(3), "T-1");
  // Nothing under the .new name may stay behind once the block is in place.
  EXPECT_FALSE(std::filesystem::exists(work / "EXPT.BLK.new"));
}

TEST_F(AnovaRun, ABadFileIsExplainedAndNothingIsWritten) {
  installProgram("doeview");
  std::string bad = smallExperiment;
  // Both texts are 9 characters long, so the line numbers stay as they were. Trial 2 now asks for
  // level 3 of factor 1, which has only levels 1 and 2. If smallExperiment lost the text "TRIAL:
  // 12", find would return npos and replace would throw.
  bad.replace(bad.find("TRIAL: 12"), 9, "TRIAL: 31");
  writeText("BAD-LAYOUT.EXP", bad);
  auto shown = runAnova("", {"BAD-LAYOUT.EXP"});
  EXPECT_TRUE(shown.scriptEnded);
  EXPECT_EQ(rt.screen.text(5, 9, 54), "The experiment cannot be handed to the report program:");
  // The message is wrapped between words: the first 71 columns end with the blank after "2", and
  // "levels" opens the next row.
  EXPECT_EQ(rt.screen.text(7, 9, 71), "BAD-LAYOUT.EXP line 7: trial 2, factor 1: level 3 but the factor has 2 ");
  EXPECT_EQ(rt.screen.text(8, 9, 7), "levels ");
  EXPECT_EQ(rt.screen.text(23, 2, 24), "Press any key to go back");
  EXPECT_FALSE(std::filesystem::exists(work / "EXPT.BLK"));

  // A key goes on to the list of experiment files.
  auto list = runAnova("x", {"BAD-LAYOUT.EXP"});
  EXPECT_TRUE(list.scriptEnded);
  EXPECT_EQ(rt.screen.text(6, 9, 25), "Select an Experiment File");
  EXPECT_EQ(rt.screen.text(9, 11, 14), "BAD-LAYOUT.EXP");
  EXPECT_FALSE(std::filesystem::exists(work / "EXPT.BLK"));
}

// Texts are checked by row, column and length, all counted from 1. The screen holds code page 437
// bytes, so the frame's corners are converted to UTF-8 before they are compared.
TEST_F(AnovaRun, TheHandedBackScreenInThePackagesFrameAndColours) {
  writeHandedBackBlock();
  auto out = runAnova("");
  EXPECT_TRUE(out.scriptEnded);
  const rt::Screen& s = rt.screen;
  EXPECT_EQ(s.text(2, 9, 62), "QUALITY CONTROL PACKAGE                  DESIGN OF EXPERIMENTS");
  EXPECT_EQ(s.text(5, 9, 46), "The report program handed the experiment back.");
  EXPECT_EQ(s.text(7, 9, 22), "Experiment ID: WELD-L8");
  EXPECT_EQ(s.text(8, 9, 24), "Factors: 7     Trials: 8");
  EXPECT_EQ(s.text(13, 9, 46), "<F1> Start the Report Program Again  (doeview)");
  EXPECT_EQ(s.text(15, 9, 30), "<F2> Choose Another Experiment");
  EXPECT_EQ(s.text(23, 2, 11), "<Esc>  Exit");
  EXPECT_EQ(rt::utf8FromCp437(s.text(1, 1, 1)), "╔");
  EXPECT_EQ(rt::utf8FromCp437(s.text(3, 80, 1)), "╣");
  EXPECT_EQ(rt::utf8FromCp437(s.text(24, 1, 1)), "╚");
  // A cell is character, foreground, background; 201 is the double-lined upper left corner in code
  // page 437.
  EXPECT_EQ(s.at(1, 1), (rt::Cell{201, 10, 0}));
  EXPECT_EQ(s.at(2, 9), (rt::Cell{'Q', 15, 0}));
  EXPECT_EQ(s.at(5, 9), (rt::Cell{'T', 15, 9}));
  // The frame closes on row 24, so row 25 lies outside it and keeps the black background.
  EXPECT_EQ(s.at(25, 40), (rt::Cell{' ', 10, 0}));
}

// An EXPT.BLK that does not decode still leads to the handed-back screen, with the decoder's
// message in place of the experiment's details. The 5 bytes it reports are the length of "short".
TEST_F(AnovaRun, AnUnreadableBlockIsSaidSo) {
  writeText("EXPT.BLK", "short");
  auto out = runAnova("");
  EXPECT_TRUE(out.scriptEnded);
  EXPECT_EQ(rt.screen.text(5, 9, 46), "The report program handed the experiment back.");
  EXPECT_EQ(rt.screen.text(7, 9, 53), "EXPT.BLK IS TOO SHORT: 5 BYTES, THE BLOCK NEEDS 3644 ");
}

TEST_F(AnovaRun, HandedBackF1StartsTheReportProgramWithTheBlockAsItIs) {
  installProgram("doeview");
  writeHandedBackBlock();
  const std::string before = readBytes("EXPT.BLK");
  // The x is no key of this screen and must be passed over, leaving F1 to start the program.
  auto out = runAnova("x{F1}");
  EXPECT_TRUE(out.handedOver);
  EXPECT_EQ(out.handedOverTo, "doeview");
  EXPECT_EQ(readBytes("EXPT.BLK"), before);
}

// Esc does not remove the block, so the second run opens on the same screen, and the installed
// PKGMENU is the only difference between the two.
TEST_F(AnovaRun, HandedBackEscGoesToTheMenuWhenThereIsOneElseEnds) {
  writeHandedBackBlock();
  auto ended = runAnova("{ESC}");
  EXPECT_FALSE(ended.scriptEnded);
  EXPECT_FALSE(ended.handedOver);

  installProgram("PKGMENU");
  auto menu = runAnova("{ESC}");
  EXPECT_TRUE(menu.handedOver);
  EXPECT_EQ(menu.handedOverTo, "PKGMENU");
}

TEST_F(AnovaRun, HandedBackF2ListsTheExperimentFiles) {
  writeHandedBackBlock();
  writeText("T.EXP", smallExperiment);
  auto out = runAnova("{F2}");
  EXPECT_TRUE(out.scriptEnded);
  EXPECT_EQ(rt.screen.text(6, 9, 25), "Select an Experiment File");
  EXPECT_EQ(rt.screen.text(9, 11, 5), "T.EXP");
}

// The list goes by name and kind, not by content: A-FIRST.EXP is shown although it has no factors,
// while NOTES.TXT, the bare name EXP and the directory D.EXP are left out. The order ignores case
// too, since by byte value "b" would come after "C".
TEST_F(AnovaRun, TheListShowsExperimentFilesWhateverTheCaseAndEnterHandsOneOver) {
  installProgram("doeview");
  writeText("b-second.exp", smallExperiment);
  writeText("A-FIRST.EXP", "DESIGN TYPE: 1\n");
  writeText("C-THIRD.Exp", smallExperiment);
  writeText("NOTES.TXT", "");
  writeText("EXP", "");
  std::filesystem::create_directories(work / "D.EXP");

  auto shown = runAnova("{DOWN}");
  EXPECT_TRUE(shown.scriptEnded);
  EXPECT_EQ(rt.screen.text(9, 11, 11), "A-FIRST.EXP");
  EXPECT_EQ(rt.screen.text(10, 11, 12), "b-second.exp");
  EXPECT_EQ(rt.screen.text(11, 11, 11), "C-THIRD.Exp");
  // The row below the third entry is blank over the list's full width, columns 10 to 51, so no
  // fourth name got in.
  EXPECT_EQ(rt.screen.text(12, 10, 42), std::string(42, ' '));
  // The chosen entry is marked in the title colours, the others in the text colours.
  EXPECT_EQ(rt.screen.at(10, 11), (rt::Cell{'b', 15, 0}));
  // The mark runs on to the end of the list's width, past the end of the name.
  EXPECT_EQ(rt.screen.at(10, 51), (rt::Cell{' ', 15, 0}));
  EXPECT_EQ(rt.screen.at(9, 11), (rt::Cell{'A', 15, 9}));
  EXPECT_EQ(rt.screen.text(23, 2, 71), "<Up>/<Down> Select     <Enter> Start the Report Program     <Esc>  Exit");

  // These keys end on an entry that holds smallExperiment, recognised below by its header text
  // T-1.
  auto out = runAnova("{DOWN}{DOWN}{DOWN}{UP}{ENTER}");
  EXPECT_TRUE(out.handedOver);
  EXPECT_EQ(out.handedOverTo, "doeview");
  auto b = handedBlock();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->header(3), "T-1");
}

TEST_F(AnovaRun, AFileThatCannotBeUsedLeadsBackToTheList) {
  installProgram("doeview");
  writeText("A-FIRST.EXP", "DESIGN TYPE: 1\n");
  auto out = runAnova("{ENTER}");
  EXPECT_TRUE(out.scriptEnded);
  EXPECT_EQ(rt.screen.text(7, 9, 64), "A-FIRST.EXP: no FACTOR lines; an experiment has 1 to 21 factors ");
  // Enter picks the file again and x dismisses the message. This run starts at the list because
  // the failed one wrote no block.
  auto back = runAnova("{ENTER}x");
  EXPECT_TRUE(back.scriptEnded);
  EXPECT_EQ(rt.screen.text(9, 11, 11), "A-FIRST.EXP");
  // Background 0 is the marked entry's, 9 that of the others.
  EXPECT_EQ(rt.screen.at(9, 11).bg, 0);
  EXPECT_FALSE(std::filesystem::exists(work / "EXPT.BLK"));
}

TEST_F(AnovaRun, AMissingReportProgramIsSaidOnRow25AndEscGoesBackToTheList) {
  writeText("T.EXP", smallExperiment);
  auto shown = runAnova("{ENTER}");
  EXPECT_TRUE(shown.scriptEnded);
  EXPECT_EQ(rt.screen.text(25, 2, 59), "Program Not Available     <F10> Try Again     <Esc> Give Up");
  EXPECT_EQ(rt.screen.at(25, 2), (rt::Cell{'P', 10, 0}));

  // The block is written by then; without it the run starts at the list again.
  EXPECT_TRUE(std::filesystem::exists(work / "EXPT.BLK"));
  // Left in place, the block would open the next run on the handed-back screen, and Enter would
  // not reach the list.
  std::filesystem::remove(work / "EXPT.BLK");
  auto back = runAnova("{ENTER}{ESC}");
  EXPECT_TRUE(back.scriptEnded);
  EXPECT_EQ(rt.screen.text(9, 11, 5), "T.EXP");
  // Giving up must also clear the message from row 25.
  EXPECT_EQ(rt.screen.text(25), std::string(80, ' '));
  EXPECT_FALSE(back.handedOver);

  // F10 after the program has been put in place hands over.
  std::filesystem::remove(work / "EXPT.BLK");
  rt::useHeadlessConsole(rt, "{ENTER}{F10}");
  // The original function is copied first; a wrapper that called rt.console.takeKey would call
  // itself without end.
  auto take = rt.console.takeKey;
  rt.console.takeKey = [&](rt::Runtime& r) {
    rt::Key k = take(r);
    // The program appears only as F10 is delivered, after the first attempt has failed. Installed
    // any earlier, it would be started by Enter and the retry would go untested.
    if (k == rt::keys::f10) installProgram("doeview");
    return k;
  };
  auto again = rt::runHeadless(rt, [&] { anova::runAnova(rt, {}); });
  EXPECT_TRUE(again.handedOver);
  EXPECT_EQ(again.handedOverTo, "doeview");
}

TEST_F(AnovaRun, AnEmptyDirectorySaysSoAndEscEnds) {
  auto shown = runAnova("");
  EXPECT_TRUE(shown.scriptEnded);
  EXPECT_EQ(rt.screen.text(9, 11, 46), "No experiment files (*.EXP) in this directory.");
  // With nothing to choose, Enter leaves the screen waiting, and Esc then ends the run before the
  // script is used up.
  auto out = runAnova("{ENTER}{ESC}");
  EXPECT_FALSE(out.scriptEnded);
  EXPECT_FALSE(out.handedOver);
}

}  // namespace
