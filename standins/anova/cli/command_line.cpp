// The commands, their options (CLI11) and their exit statuses.
#include "standins/anova/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/output_file.h"
#include "runtime/print/plain_text.h"
#include "runtime/ui/text.h"
#include "standins/anova/cli/check.h"
#include "standins/anova/cli/experiment_input.h"
#include "standins/anova/cli/output.h"
#include "standins/anova/cli/report_calc.h"
#include "standins/anova/cli/report_json.h"
#include "standins/anova/cli/report_pdf.h"
#include "standins/anova/cli/report_print.h"
#include "standins/anova/cli/session.h"

namespace anova::cli {

namespace {

constexpr int exitDone = 0;
// Returned when a Failure reaches runCommandLine; usage errors, including those thrown after
// parsing, return 2 instead.
constexpr int exitRefused = 1;
constexpr int exitUsage = 2;

struct Options {
  std::string file;
  int criterion = 0;
  std::string pool;
  // Tells `--pool ""` (a pooling of no item) from no --pool at all, since `pool` is empty in both
  // cases.
  bool poolGiven = false;
  std::string report;
  std::string format;
  std::string output;
  std::string fTable;
};

// "1,3,6" as item numbers; an empty text is no item. Anything but whole
// numbers from 1 to 99 between the commas is a usage error.
std::vector<int> poolItems(const std::string& list) {
  std::vector<int> items;
  if (list.empty()) return items;
  std::string_view rest(list);
  for (;;) {
    const std::size_t comma = rest.find(',');
    // Without a further comma, substr takes all that is left, so the last word goes through the
    // same checks as the others.
    const std::string word = rt::ui::trimmed(rest.substr(0, comma));
    int n = 0;
    // Two characters at most keep an accepted number within 99. An empty word fails too, which
    // refuses "1,,3" and a trailing comma as in "1,".
    bool digits = !word.empty() && word.size() <= 2;
    for (char c : word) {
      digits = digits && c >= '0' && c <= '9';
      n = n * 10 + (c - '0');
    }
    // The n < 1 test refuses "0" and "00", which pass as digits. Repeated numbers are kept: "3,3"
    // gives two items.
    if (!digits || n < 1)
      throw CLI::ValidationError("--pool", "\"" + list + "\": ANOVA item numbers from 1 up, separated by commas");
    items.push_back(n);
    if (comma == std::string_view::npos) return items;
    rest.remove_prefix(comma + 1);
  }
}

int runCheck(rt::Runtime& rt, const Options& o) {
  Session s(rt);
  const ExperimentInput input = readExperimentInput(s, o.file);
  std::cout << checkSummary(o.file, input) << '\n';
  return exitDone;
}

int runReport(rt::Runtime& rt, const Options& o) {
  ReportRequest request;
  request.criterion = o.criterion;
  // Parsed before the experiment is read, so a bad list ends as a usage error whatever the file
  // holds. Without --pool, request.pool stays as constructed.
  if (o.poolGiven) request.pool = poolItems(o.pool);
  request.fTablePath = o.fTable;
  // This depends on two options together, so it is tested here after parsing. The exception is a
  // CLI::ParseError, so the handler in runCommandLine still turns it into status 2.
  if (o.format == "pdf" && o.output.empty())
    throw CLI::ValidationError("--output", "--format pdf needs --output FILE (- for standard output)");
  ReportChoice choice;
  // The parser admits only the three report names and "all", so at least one of these flags is
  // set.
  choice.averages = o.report == "averages" || o.report == "all";
  choice.anova = o.report == "anova" || o.report == "all";
  choice.optimum = o.report == "optimum" || o.report == "all";

  Session s(rt);
  const ExperimentInput input = readExperimentInput(s, o.file);
  // Warnings go to standard error so that they don't mix with a report written to standard output.
  // The reports below draw on the session, so this calculation has to come first.
  for (const std::string& warning : calculateReports(s, o.file, input.block, request))
    std::cerr << "anova: warning: " << warning << '\n';
  std::string bytes;
  if (o.format == "json") {
    bytes = reportJson(s, o.file, choice).dump(2) + "\n";
  } else if (o.format == "pdf") {
    bytes = pdfDocument(printReports(s, choice), rt::outputName(o.output));
  } else {
    bytes = rt::printing::plainText(printReports(s, choice));
  }
  // The whole document is built in memory before this call, so an exception while calculating or
  // laying out leaves the output unwritten.
  writeOutput(o.output, bytes);
  return exitDone;
}

}  // namespace

bool isCommandLine(int argc, char** argv) {
  if (argc < 2) return false;
  // Only the first argument decides, and case counts: `anova report ...` is a command, while
  // `anova FILE.EXP` is not. A file named exactly "check" or "report" is taken as the command.
  const std::string_view first = argv[1];
  return first == "check" || first == "report" || first == "--help" || first == "-h" || first == "--version";
}

int runCommandLine(rt::Runtime& rt, int argc, char** argv) {
  CLI::App app{
      "anova: the experiment program.\n"
      "Without a command it runs its screens: `anova` lists the experiment files (*.EXP) of the working\n"
      "directory, `anova FILE.EXP` hands FILE.EXP to the report program doeview.",
      "anova"};
  app.set_version_flag("--version", std::string("anova ") + QC_VERSION);
  // Exactly one command must be given, which is why the code after parsing can take "not check" to
  // mean report.
  app.require_subcommand(1);
  // The options below are bound to these fields by reference, so `o` must outlive the parse. Both
  // commands share o.file, which is no conflict as only one can be given.
  Options o;

  CLI::App* check = app.add_subcommand(
      "check",
      "Check an experiment file as `anova FILE` does before it hands over: the fields, the limits, the "
      "widths and a balanced layout (every level of a factor, and every pair of levels of two factors, "
      "in equally many trials)");
  check->add_option("FILE", o.file, "The experiment file")->required();

  CLI::App* report = app.add_subcommand(
      "report", "Calculate an experiment as doeview does and write its printed reports as text, JSON or PDF");
  report->add_option("FILE", o.file, "The experiment file")->required();
  report
      ->add_option("--criterion", o.criterion,
                   "1 maximize the response, 2 minimize it, 3 minimize the variability (needs 4 replications)")
      ->required()
      ->check(CLI::Range(1, 3));
  // The callback runs when a value is passed to the option, and that is what sets poolGiven.
  report
      ->add_option("--pool", o.pool,
                   "ANOVA items to pool into the error, by their numbers in the table, e.g. 1,3,6 (as the "
                   "pooling screen marks them; an empty list applies a pooling of no item)")
      ->each([&o](const std::string&) { o.poolGiven = true; });
  report
      ->add_option("--report", o.report,
                   "averages (table of averages), anova (ANOVA table), optimum (optimal "
                   "combination) or all three")
      ->required()
      ->check(CLI::IsMember({"averages", "anova", "optimum", "all"}));
  report->add_option("--format", o.format, "text (the printed pages), json (their numbers) or pdf (the pages)")
      ->required()
      ->check(CLI::IsMember({"text", "json", "pdf"}));
  report->add_option("--output", o.output, "File to write (default: standard output; - is standard output)");
  report->add_option("--f-table", o.fTable,
                     "The F-TABLE to read (default: the working directory's, else the one beside the program)");

  // Used by app.exit for real errors only; help and version output keep the library's own text.
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return "anova: " + std::string(e.what()) + "\nRun 'anova --help' for the commands.\n";
  });
  // The commands run inside the try as well, so a ValidationError from runReport or poolItems is
  // reported like any other parse error.
  try {
    app.parse(argc, argv);
    if (check->parsed()) return runCheck(rt, o);
    return runReport(rt, o);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for --help and --version, with status 0, and app.exit prints their text.
    // Its various nonzero codes are all folded into 2.
    const int status = app.exit(e);
    return status == 0 ? exitDone : exitUsage;
  } catch (const Failure& f) {
    std::cerr << failureMessage(f) << '\n';
    return exitRefused;
  }
}

}  // namespace anova::cli
