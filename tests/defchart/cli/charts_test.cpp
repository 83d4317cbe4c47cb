// defchart pchart and pareto against the screens: the same study drawn
// through the reports menu (keys typed, P pressed with the data table on)
// and from the command line gives the same framebuffer, the same printed
// tables and the same numbers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "defchart/charts/chart_menu.h"
#include "defchart/cli/command_line.h"
#include "defchart/data/part_directory.h"
#include "runtime/graphics.h"
#include "runtime/print/plain_text.h"
#include "tests/defchart/charts/charts_fixture.h"

namespace defchart::testing {
namespace {

// Draws one stored study twice, through the menus and through the command line run in this
// process, and compares the results; further tests check the JSON, the vector pictures, the
// signals and the refusals. The fixture writes the study and loads its part into st, which the
// screens draw from, while the command line is given only arguments and finds the study on disk.
// screens() returns the framebuffer and the printed tables, cli() returns status and captured
// output, and printedPart() cuts the command's text down to what the printer got. Tests that need
// other data call chartData again before they run a command.
struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// 30 samples of sizes 80 to 120 with a few defectives, amounts of three
// categories adding up to them; sample 12 deleted.
std::vector<TestSample> study() {
  std::vector<TestSample> s;
  for (int k = 1; k <= 30; ++k) {
    // Sizes stay within 80 to 120 and differ from sample to sample, so limits that depend on the
    // size differ too. For k = 7 the size is 80 + 49 % 41 = 88.
    const int size = 80 + (k * 7) % 41;
    const int a = k % 4, b = (k * 3) % 5, c = k % 3 == 0 ? 2 : 0;
    // The defective count is the sum of the three amounts, so the total and the categories agree:
    // k = 7 gives 3 + 1 + 0 = 4.
    s.push_back({std::to_string(size),
                 std::to_string(a + b + c),
                 {std::to_string(a), std::to_string(b), std::to_string(c)},
                 k == 12 ? "Y" : "N"});
  }
  return s;
}

class ChartCommandsTest : public ChartsTest {
 protected:
  void SetUp() override {
    ChartsTest::SetUp();
    rt.fixedDate.clear();  // the command line dates its reports by the clock too
    chartData(20, 3, study(), "MORNING SHIFT");
    loadPart(st, 1);  // as the part screen retrieves it
    display("C");     // as SP.DAT has it
  }

  // The screens: the reports menu with the data table on, then `keys`; the
  // framebuffer as it was when P was pressed, and what P printed after the
  // screen copy and its form feed.
  struct Screens {
    std::string png;
    std::string printed;
  };
  Screens screens(const std::string& keys) {
    Screens s;
    // The picture is taken at the moment P is read, before printing can change the screen. If the
    // keys never lead to P, png stays empty, which the callers check before they compare.
    whenKeyTaken("P", [&] { s.png = rt::encodePng(rt.graphics); });
    // One test calls this several times; with older output left in the printer, the search below
    // would stop at the form feed of an earlier case.
    rt.printer.bytes.clear();
    run("{F4}" + keys + "P", [&] { runChartMenu(st); });
    const std::string& bytes = rt.printer.bytes;
    // Only the first form feed is cut at, as it ends the screen copy; what follows is turned into
    // plain text for comparison with the command's. Without a form feed, printed stays empty.
    const std::size_t afterCopy = bytes.find('\x0c');
    if (afterCopy != std::string::npos) s.printed = rt::printing::plainText(bytes.substr(afterCopy + 1));
    return s;
  }

  static CliRun cli(std::vector<std::string> args) {
    // The program name goes in before any pointer is taken, because inserting can move the strings
    // that argv points into.
    args.insert(args.begin(), "defchart");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    std::streambuf* savedOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* savedErr = std::cerr.rdbuf(err.rdbuf());
    CliRun r;
    r.status = cli::runCommandLine(static_cast<int>(argv.size()), argv.data());
    // The streams get their own buffers back before out and err go out of scope; otherwise later
    // output would go to destroyed buffers.
    std::cout.rdbuf(savedOut);
    std::cerr.rdbuf(savedErr);
    r.out = out.str();
    r.err = err.str();
    return r;
  }
  // Takes the first list by value, so a case's base arguments can be extended once for the PNG and
  // again for the text.
  static std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  // The printed tables of the text form: from the printed heading line on
  // (the part number, then the description on the same line).
  static std::string printedPart(const std::string& text) {
    // The legend also has a part number, but without the description on its line, so each hit is
    // tested by its whole line and the first that has both starts the tables.
    for (std::size_t at = text.find("PART NO.: "); at != std::string::npos; at = text.find("PART NO.: ", at + 1)) {
      const std::size_t end = text.find('\n', at);
      if (text.substr(at, end - at).find("DESCRIPTION: ") != std::string::npos) return text.substr(at);
    }
    return "";
  }
};

// One selection written twice: as the keys an operator types and as the options that must mean the
// same. Empty args stand for the defaults that a bare F5 accepts.
struct PChartCase {
  std::string display;
  std::string keys;  // after F1 on the reports menu
  std::vector<std::string> args;
};

TEST_F(ChartCommandsTest, PChartGivesTheScreensPictureAndPrintedTableForEveryBasisAndLimitSelection) {
  // The cases cover each limit selection from 1 to 4 and the total, single-category and block
  // bases. Selections 3 and 4 ask for a PB value after F5, hence the extra number and ENTER. In
  // the block case the 0 ends the list of categories, so 1, 3, 0 matches block:1,3.
  const PChartCase cases[] = {
      {"C", "{F5}", {}},
      {"H", "{F5}", {}},
      {"C", "{ENTER}2{F5}", {"--limits", "2"}},
      {"H", "2{ENTER}3{F5}4.5{ENTER}", {"--basis", "2", "--limits", "3", "--pb-spec", "4.5"}},
      {"C",
       "B{ENTER}1{ENTER}3{ENTER}0{ENTER}4{F5}2{ENTER}",
       {"--basis", "block:1,3", "--limits", "4", "--pb-spec", "2"}},
      {"C", "3{F5}", {"--basis", "3"}},
  };
  for (const PChartCase& c : cases) {
    SCOPED_TRACE(c.keys);
    display(c.display);
    // The command gets no --display here, so SP.DAT has to carry the same letter that display()
    // gave the screens; otherwise the two pictures would be drawn under different settings.
    writeText("SP.DAT", data.string() + "/\r\n" + c.display + "\r\nX\r\nACME QUALITY REPORT\r\n");
    const Screens shown = screens("{F1}" + c.keys);
    ASSERT_FALSE(shown.png.empty());
    const std::vector<std::string> study = {"pchart", "--part", "1", "--study", "1"};
    const CliRun png = cli(with(with(study, c.args), {"--format", "png"}));
    ASSERT_EQ(png.status, 0) << png.err;
    // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not two binary
    // images.
    EXPECT_TRUE(png.out == shown.png) << "the PNG differs from the screen's framebuffer";
    const CliRun text = cli(with(study, c.args));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(printedPart(text.out), shown.printed);
  }
}

TEST_F(ChartCommandsTest, PChartTextShowsTheLegendAsTheScreenLaysItOut) {
  const CliRun r = cli({"pchart", "--part", "1", "--study", "1", "--display", "C"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The legend ends at the first part number that follows the first DESCRIPTION, which is where
  // the heading of the printed tables begins.
  const std::string legend = r.out.substr(0, r.out.find("PART NO.: ", r.out.find("DESCRIPTION")));
  // Without a range option the chart takes the last 25 records, here 6 to 30. The deleted sample
  // 12 lies inside and does not move the start.
  EXPECT_NE(legend.find("SAMPLES 6 - 30\n"), std::string::npos) << legend;
  EXPECT_NE(legend.find("   AVERAGE SAMPLE SIZE="), std::string::npos) << legend;
  EXPECT_NE(legend.find(" * CONTROL LIMITS CALCULATED\n"), std::string::npos) << legend;
  EXPECT_NE(legend.find(" NUMBER DEFECTIVE\n"), std::string::npos) << legend;
}

TEST_F(ChartCommandsTest, PChartJsonHoldsTheCalculationsNumbers) {
  // The last 10 records are 21 to 30, none of them deleted, so n is the full 10.
  const CliRun r = cli({"pchart", "--part", "1", "--study", "1", "--limits", "2", "--format", "json", "--last", "10"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["range"]["from"], 21);
  EXPECT_EQ(j["range"]["to"], 30);
  EXPECT_EQ(j["n"], 10);
  EXPECT_EQ(j["limitSelection"], 2);
  // Selection 2 gives each sample a limit from its own size, so there is no single one for the
  // chart and the value sits in the samples instead.
  EXPECT_TRUE(j["ucl"].is_null());
  // Sample 21 of the study: size 80 + 147 % 41 = 104, 1 + 3 + 2 = 6 defective.
  const auto& first = j["samples"][0];
  EXPECT_EQ(first["record"], 21);
  EXPECT_EQ(first["size"], 104);
  EXPECT_EQ(first["count"], 6);
  EXPECT_FLOAT_EQ(first["fraction"].get<float>(), 6.0f / 104.0f);
  // PB is read back from the output, so this checks the limit formula, three sigma above PB for
  // 104 pieces, and not PB itself.
  const float pb = j["pb"].get<float>();
  const float ucl = pb + 3 * std::sqrt((1 - pb) * pb / 104.0f);
  EXPECT_NEAR(first["ucl"].get<float>(), ucl, 1e-6);
  // Without --signals no rules are applied: the list is there but empty, and the rule set is null.
  EXPECT_TRUE(j["signals"].empty());
  EXPECT_TRUE(j["runRules"].is_null());
}

TEST_F(ChartCommandsTest, SignalsNameTheRuleTheSamplesAndTheSideAndCanFailTheRun) {
  // 20 samples of 100 with 3 defective, but 20 in sample 15 and none in 4
  // to 11: PB = 2.65 %, a zero 1.64 sigma below it, 3 % above it.
  std::vector<TestSample> samples;
  // The total is 11 * 3 + 20 = 53 in 2000. Sigma is about 1.6 %, so the upper limit is near 7.5 %
  // and only sample 15 passes it. The eight zeros lie beyond one sigma but not two, which gives
  // WE3 and WE4 but no WE2.
  for (int k = 1; k <= 20; ++k) samples.push_back({"100", k == 15 ? "20" : (k >= 4 && k <= 11 ? "0" : "3")});
  chartData(0, 0, samples);
  const std::vector<std::string> args = {"pchart", "--part", "1", "--study", "1", "--signals", "we"};
  const CliRun text = cli(args);
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("SIGNALS (Western Electric rules): 4\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("WE1  above       sample 15"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("WE3  below       samples 4-11"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("WE4  below       samples 4-11"), std::string::npos) << text.out;
  // Samples 12 to 20 are nine in a row above PB, as 3 % is just over 2.65 % and sample 15 is on
  // the same side. Samples 1 to 3 are too few for a run.
  EXPECT_NE(text.out.find("WE4  above       samples 12-20"), std::string::npos) << text.out;
  // Status 3 sets a found signal apart from refusals (1) and usage errors (2). The JSON is still
  // written in full and is parsed below.
  const CliRun json = cli(with(args, {"--format", "json", "--fail-on-signal"}));
  EXPECT_EQ(json.status, 3);
  const auto j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["runRules"], "we");
  ASSERT_EQ(j["signals"].size(), 4u);
  EXPECT_EQ(j["signals"][0]["rule"], "WE1");
  EXPECT_EQ(j["signals"][0]["records"], nlohmann::json::array({15}));
  EXPECT_EQ(j["signals"][2]["rule"], "WE4");
  EXPECT_EQ(j["signals"][2]["side"], "below");
  EXPECT_EQ(j["signals"][3]["samples"].size(), 9u);
  // Without a signal --fail-on-signal does not fail.
  EXPECT_EQ(
      cli({"pchart", "--part", "1", "--study", "1", "--last", "3", "--signals", "nelson", "--fail-on-signal"}).status,
      0);
}

TEST_F(ChartCommandsTest, ABaselineGivesPbPrimeOfTheSpecifiedLimits) {
  // A plain chart of records 1 to 10 supplies the PB that the baseline runs must arrive at.
  const CliRun base = cli({"pchart", "--part", "1", "--study", "1", "--from", "1", "--to", "10", "--format", "json"});
  ASSERT_EQ(base.status, 0) << base.err;
  for (const char* limits : {"1", "2"}) {
    const CliRun r =
        cli({"pchart", "--part", "1", "--study", "1", "--baseline", "1-10", "--limits", limits, "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    // A baseline turns calculated limits into the specified kind: 1 is reported as 3, and 2 as 4.
    EXPECT_EQ(j["limitSelection"], std::string(limits) == "1" ? 3 : 4);
    EXPECT_FLOAT_EQ(j["pbSpec"].get<float>(), nlohmann::json::parse(base.out)["pb"].get<float>());
    EXPECT_EQ(j["baseline"]["from"], 1);
    EXPECT_EQ(j["baseline"]["n"], 10);
    // The baseline only supplies PB; the charted range remains the default one, from record 6.
    EXPECT_EQ(j["range"]["from"], 6);
  }
  const CliRun text = cli({"pchart", "--part", "1", "--study", "1", "--baseline", "1-10"});
  EXPECT_NE(text.out.find("PB'="), std::string::npos);
  EXPECT_NE(text.out.find("* CONTROL LIMITS SPECIFIED"), std::string::npos);
}

TEST_F(ChartCommandsTest, VectorPicturesHoldTheChartsTextsAndRingTheSignalledSamples) {
  std::vector<TestSample> samples;
  // The other samples alternate between 3 % and 5 % around a PB of 97 / 2000 = 4.85 %, so no run
  // builds up on one side and sample 15 gives the only signal.
  for (int k = 1; k <= 20; ++k) samples.push_back({"100", k == 15 ? "20" : (k % 2 == 0 ? "5" : "3")});
  chartData(0, 0, samples);
  const std::vector<std::string> chart = {"pchart", "--part", "1", "--study", "1", "--signals", "we"};
  // The size is in millimetres, as the width in the SVG shows.
  const CliRun svg = cli(with(chart, {"--format", "svg", "--size", "200x100"}));
  ASSERT_EQ(svg.status, 0) << svg.err;
  EXPECT_NE(svg.out.find(">P-CHART</text>"), std::string::npos);
  EXPECT_NE(svg.out.find(">UCL</text>"), std::string::npos);
  EXPECT_NE(svg.out.find("width=\"200mm\""), std::string::npos) << svg.out.substr(0, 300);
  std::size_t rings = 0;
  // Each circle counts as a ring, so the check also fails if ordinary samples are ever drawn as
  // circles.
  for (std::size_t at = svg.out.find("<circle"); at != std::string::npos; at = svg.out.find("<circle", at + 1)) ++rings;
  EXPECT_EQ(rings, 1u);  // sample 15, the one signal
  const CliRun pdf = cli(with(chart, {"--format", "pdf"}));
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_EQ(pdf.out.substr(0, 5), "%PDF-");
  const CliRun pareto = cli({"pareto", "--part", "1", "--study", "1", "--format", "svg"});
  EXPECT_EQ(pareto.status, 1);  // a part without categories has no Pareto analysis
  // A size that cannot be used is a usage error whether it is malformed, has a zero side or, like
  // 5x5, is merely too small.
  for (const char* size : {"200", "0x100", "200x", "5x5", "axb"})
    EXPECT_EQ(cli(with(chart, {"--format", "svg", "--size", size})).status, 2) << size;
}

struct ParetoCase {
  std::string keys;  // after F2 on the reports menu
  std::vector<std::string> args;
  bool tables;  // a range analysis prints its tables
};

TEST_F(ChartCommandsTest, ParetoGivesTheScreensPictureAndPrintedTablesForEveryReportType) {
  // The six DEL clear the title on offer before FLAW is typed, while a bare ENTER keeps it. The
  // command is given flaw in small letters and must still draw the same picture. F6 is the
  // counterpart of --all-samples.
  const ParetoCase cases[] = {
      {"{F5}", {}, true},
      {"{ENTER}2{F5}", {"--type", "2"}, true},
      {"{DEL}{DEL}{DEL}{DEL}{DEL}{DEL}FLAW{ENTER}3{F5}", {"--type", "3", "--title", "flaw"}, true},
      {"{ENTER}4{F6}{F5}", {"--type", "4", "--all-samples"}, false},
  };
  for (const ParetoCase& c : cases) {
    SCOPED_TRACE(c.keys);
    const Screens shown = screens("{F2}" + c.keys);
    ASSERT_FALSE(shown.png.empty());
    const std::vector<std::string> study = {"pareto", "--part", "1", "--study", "1"};
    const CliRun png = cli(with(with(study, c.args), {"--format", "png"}));
    ASSERT_EQ(png.status, 0) << png.err;
    EXPECT_TRUE(png.out == shown.png) << "the PNG differs from the screen's framebuffer";
    const CliRun text = cli(with(study, c.args));
    ASSERT_EQ(text.status, 0) << text.err;
    if (c.tables) {
      EXPECT_EQ(printedPart(text.out), shown.printed);
    } else {
      // An analysis of all samples has no tables, so there must be no part number heading in the
      // text at all.
      EXPECT_EQ(text.out.find("PART NO.: "), std::string::npos);
    }
  }
}

TEST_F(ChartCommandsTest, ParetoJsonListsTheSharesInOrder) {
  const CliRun r = cli({"pareto", "--part", "1", "--study", "1", "--format", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  ASSERT_EQ(j["categories"].size(), 3u);
  // The starting value is above any total here, so the first category passes. Equal totals may
  // follow each other, since only a rise breaks the order.
  float sum = 0, previous = 1e9f;
  for (const auto& c : j["categories"]) {
    EXPECT_LE(c["total"].get<float>(), previous);
    previous = c["total"].get<float>();
    sum += c["share"].get<float>();
  }
  // The shares are rounded floats, so their sum is compared with a small tolerance.
  EXPECT_NEAR(sum, 100.0f, 1e-3);
  EXPECT_EQ(j["unit"], "percent");
}

// Status 2 means that the options themselves are wrong, 1 that they are well formed but the stored
// data cannot satisfy them.
struct RefusalCase {
  std::vector<std::string> args;
  int status;
  std::string message;  // part of standard error
};

TEST_F(ChartCommandsTest, RefusalsAndUsageErrorsNameTheCause) {
  // Records 12 to 13 hold one usable sample, because 12 is deleted. A specified PB of 100 is
  // already out of range, a baseline needs both ends, and the title has 17 characters where 15 are
  // allowed.
  const RefusalCase cases[] = {
      {{"pchart", "--part", "1", "--study", "1", "--from", "5", "--to", "31"}, 1, "the study has 30 sample records"},
      {{"pchart", "--part", "1", "--study", "1", "--from", "12", "--to", "13"}, 1, "fewer than two samples"},
      {{"pchart", "--part", "1", "--study", "1", "--basis", "4"}, 1, "the part has 3 categories"},
      {{"pchart", "--part", "1", "--study", "1", "--limits", "3"}, 2, "--pb-spec"},
      {{"pchart", "--part", "1", "--study", "1", "--limits", "3", "--pb-spec", "100"}, 2, "--pb-spec"},
      {{"pchart", "--part", "1", "--study", "1", "--baseline", "9"}, 2, "--baseline"},
      {{"pchart", "--part", "1", "--study", "2"}, 1, "no part 1 study 2"},
      {{"pchart", "--part", "1", "--study", "1", "--last", "5", "--from", "3"}, 2, "excludes"},
      {{"pareto", "--part", "1", "--study", "1", "--title", "A VERY LONG TITLE"}, 2, "at most 15"},
  };
  for (const RefusalCase& c : cases) {
    const CliRun r = cli(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace defchart::testing
