// The commands, their options (CLI11) and their exit statuses.
#include "defchart/cli/command_line.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "defchart/cli/exports.h"
#include "defchart/cli/imports.h"
#include "defchart/cli/listings.h"
#include "defchart/cli/output.h"
#include "defchart/cli/pareto_command.h"
#include "defchart/cli/part_reading.h"
#include "defchart/cli/pchart_command.h"
#include "defchart/cli/session.h"
#include "defchart/cli/study_creation.h"
#include "defchart/data/record_files.h"

namespace defchart::cli {

namespace {

// Turns the argument list into one of six commands and its outcome into an exit status.
// runCommandLine binds CLI11 options to local structs, parses, then calls the matching run
// function, which opens its own Session, takes the data path and does the work through the
// listing, export, import or chart code. Bad usage travels as CLI::ParseError and failed steps as
// Failure, and both are caught in runCommandLine. Usage checks come before the data path is
// opened, so a mistyped command does not touch the record files.
constexpr int exitDone = 0;
constexpr int exitRefused = 1;
constexpr int exitUsage = 2;

// Shared by parts, studies, export and import. One struct is enough because exactly one command is
// parsed per run, so fields of the other commands keep their defaults.
struct Options {
  DataPathOptions dataPath;
  bool json = false;
  // 0 means not given, here and in study: the range checks on both options start at 1, so a user
  // cannot enter 0 and the run functions can test for it.
  int part = 0;
  int study = 0;
  bool newStudy = false;
  // Empty means not given. Export then picks the format from the presence of --study, import from
  // the content of the file.
  std::string format;
  std::string output;
  std::string input;
};

// CLI11 keeps references to the bound fields and fills them during parsing, so `o` must outlive
// the parse.
void addDataPathOptions(CLI::App& command, Options& o) {
  command.add_option("--data-path", o.dataPath.dataPath,
                     "The data directory (default: the one SP.DAT in the working directory names)");
  command.add_flag("--wait", o.dataPath.waitForLock, "Wait while another copy holds the data path");
}

// Each refusal already begins with its line number, so a text of "3: column 2: header is not valid
// UTF-8" for in.csv prints as "defchart: in.csv:3: column 2: header is not valid UTF-8". The
// closing line counts the refusals, not the rows: a row with two bad fields counts twice.
void refusalsOut(const std::string& inputName, const ImportReport& report) {
  for (const std::string& r : report.refusals) std::cerr << "defchart: " << inputName << ":" << r << '\n';
  std::cerr << "defchart: " << inputName << ": " << report.refusals.size()
            << (report.refusals.size() == 1 ? " value" : " values") << " refused; nothing imported\n";
}

int runParts(const Options& o) {
  Session s;
  openDataPath(s, o.dataPath);
  // The listing is built in memory and printed only once complete, so a Failure thrown halfway
  // leaves standard output empty rather than holding a partial table or broken JSON.
  std::ostringstream text;
  listParts(s, o.json ? ListFormat::Json : ListFormat::Text, text);
  std::cout << text.str();
  return exitDone;
}

int runStudies(const Options& o) {
  Session s;
  openDataPath(s, o.dataPath);
  // The part has to be in memory before its studies can be listed. The number was range-checked at
  // parsing, but whether such a part is stored shows only here.
  loadStoredPart(s, o.part);
  std::ostringstream text;
  listStudies(s, o.json ? ListFormat::Json : ListFormat::Text, text);
  std::cout << text.str();
  return exitDone;
}

// The format is settled by runCommandLine before this runs: it is csv or json, and csv comes with
// a study other than 0.
int runExport(const Options& o) {
  Session s;
  openDataPath(s, o.dataPath);
  loadStoredPart(s, o.part);
  // The study is checked before the output is opened, so a wrong study number ends the command
  // before the target file is involved. Study 0 means the whole part and needs no check.
  if (o.study != 0) {
    // The count comes first because the JSON check below compares the wanted study with
    // st.studyCount: with 3 studies, study 4 is refused.
    countStudies(s.st);
    closePartFile(s.st);
    if (o.format == "csv") {
      requireStoredStudy(s, o.study);
    } else if (o.study > s.st.studyCount) {
      throw Failure{shownName(partFileName(s.st)) + ": no part " + std::to_string(o.part) + " study " +
                    std::to_string(o.study)};
    }
  }
  Output out;
  openOutput(out, o.output);
  if (o.format == "csv") {
    exportStudyCsv(s, o.study, *out.stream);
  } else {
    exportPartJson(s, o.study, *out.stream);
  }
  // Reached only when the export ran through; a Failure thrown while writing skips it and leaves
  // `out` to its own cleanup.
  finishOutput(out);
  return exitDone;
}

// The input's format: the option, else its first character ('{' JSON).
std::string formatOf(const Options& o, std::istream& in) {
  if (!o.format.empty()) return o.format;
  // Works on the stream buffer so that the deciding character is only looked at, not taken: the
  // importer that reads the same stream next still gets the '{' or the first letter of the header.
  std::streambuf* buf = in.rdbuf();
  for (int c = buf->sgetc(); c != std::char_traits<char>::eof(); c = buf->snextc()) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    return c == '{' ? "json" : "csv";
  }
  // Input that is empty or all blanks counts as CSV, so the complaint about it comes from the CSV
  // side, such as the missing header row.
  return "csv";
}

// Reads the file or standard input through one istream pointer. The order is: open the input,
// settle the format, check the options against it, and only then take the data path and import.
int runImport(const Options& o) {
  std::ifstream file;
  std::istream* in = &std::cin;
  const std::string inputName = o.input == "-" ? "standard input" : o.input;
  if (o.input != "-") {
    // Binary mode hands line ends through unchanged; the CSV reader deals with CR LF, LF and CR
    // itself.
    file.open(o.input, std::ios::binary);
    if (!file) throw Failure{o.input + ": cannot read: " + std::strerror(errno)};
    in = &file;
  }
  // The format is told before the data path is taken, so that a usage
  // error does not wait for a lock.
  const std::string format = formatOf(o, *in);
  // These checks cannot be made while parsing, since the format may depend on the content of the
  // file. They throw CLI11 errors so that runCommandLine reports them as usage errors with status
  // 2, not as refusals.
  if (format == "csv" && o.part == 0) throw CLI::RequiredError("--part (a CSV goes into a study of a part)");
  if (format == "csv" && o.study == 0 && !o.newStudy)
    throw CLI::RequiredError("--study or --new-study (a CSV goes into a study)");
  if (format == "json" && (o.study != 0 || o.newStudy))
    throw CLI::ValidationError("--study", "a JSON file holds a whole part with its studies");
  Session s;
  openDataPath(s, o.dataPath);
  ImportReport report;
  if (format == "csv") {
    // Matching the CSV header needs the category names of the part, so the part is loaded first.
    // The JSON branch passes the number on unloaded, 0 when --part was not given.
    loadStoredPart(s, o.part);
    // Study 0 tells importStudyCsv to create the study itself, inside the same save as the rows.
    report = importStudyCsv(s, o.newStudy ? 0 : o.study, *in);
  } else {
    report = importPartJson(s, o.part, *in);
  }
  // A non-empty list means that the import was given up as a whole, so the counts in the report
  // are not printed.
  if (!report.refusals.empty()) {
    refusalsOut(inputName, report);
    return exitRefused;
  }
  // The summary goes to standard error, like the refusals; import writes nothing to standard
  // output.
  std::cerr << "defchart: " << inputName << ": " << report.samples << (report.samples == 1 ? " sample" : " samples")
            << " imported into part " << report.part;
  if (format == "csv") {
    std::cerr << " study " << report.study << '\n';
  } else {
    std::cerr << " (" << report.studies << (report.studies == 1 ? " study" : " studies") << ")\n";
  }
  return exitDone;
}

// The options every chart command shares: where the study is, the range,
// the form of the output.
void addChartSourceOptions(CLI::App& command, ChartSource& source, RangeOptions& range, ChartOutputOptions& out,
                           bool* allSamples) {
  command.add_option("--data-path", source.dataPath.dataPath,
                     "The data directory (default: the one SP.DAT in the working directory names)");
  command.add_flag("--wait", source.dataPath.waitForLock, "Wait while another copy holds the data path");
  command.add_option("--part", source.part, "Part (its entry in the part directory)")
      ->required()
      ->check(CLI::Range(1, lastPart));
  command.add_option("--study", source.study, "Study of the part")->required()->check(CLI::Range(1, lastStudy));
  // The option pointers are kept so that --last and --all-samples can exclude the range bounds.
  // CLI11 applies an exclusion in both directions, so the order on the command line does not
  // matter.
  CLI::Option* from =
      command.add_option("--from", range.from, "First sample record of the range")->check(CLI::Range(1L, mostSamples));
  CLI::Option* to =
      command.add_option("--to", range.to, "Last sample record of the range")->check(CLI::Range(1L, mostSamples));
  CLI::Option* last = command.add_option("--last", range.last, "The last K sample records (default: the last 25)")
                          ->check(CLI::Range(1L, 100L))
                          ->excludes(from)
                          ->excludes(to);
  // The flag exists only for commands that pass a target: pareto gives one, pchart passes null and
  // so rejects --all-samples as an unknown option.
  if (allSamples != nullptr) {
    command.add_flag("--all-samples", *allSamples, "All samples of the study (at most 400), in groups of four")
        ->excludes(from)
        ->excludes(to)
        ->excludes(last);
  }
  command.add_option("--format", out.format, "text, json, png, svg or pdf (default: text)")
      ->check(CLI::IsMember({"text", "json", "png", "svg", "pdf"}));
  command.add_option("--output", out.output, "File to write (default: standard output)");
  command
      .add_option("--display", source.display,
                  "Display type of the picture: C (640 by 200) or H (720 by 348); "
                  "default: SP.DAT's")
      ->check(CLI::IsMember({"C", "H"}));
  command.add_option("--size", out.size, "Size of an SVG or PDF picture, WxH in millimetres (default: 160x120)");
}

}  // namespace

// Sets up every command first, then parses and dispatches within one try block, so that errors
// from parsing and from running a command end in the same handlers.
int runCommandLine(int argc, char** argv) {
  CLI::App app{
      "defchart: attribute inspection data, P-charts and Pareto analyses.\n"
      "Without a command the program runs its screens on the data path SP.DAT names.",
      "defchart"};
  app.set_version_flag("--version", std::string("defchart ") + QC_VERSION);
  // Exactly one command is needed; the dispatch after parsing relies on this.
  app.require_subcommand(1);
  Options o;

  CLI::App* parts = app.add_subcommand("parts", "List the part directory");
  addDataPathOptions(*parts, o);
  parts->add_flag("--json", o.json, "JSON instead of a text table");

  CLI::App* studies = app.add_subcommand("studies", "List a part's studies");
  addDataPathOptions(*studies, o);
  studies->add_option("--part", o.part, "Part (its entry in the part directory)")
      ->required()
      ->check(CLI::Range(1, lastPart));
  studies->add_flag("--json", o.json, "JSON instead of a text table");

  CLI::App* exportCommand = app.add_subcommand("export", "Write a study as CSV or a whole part as JSON");
  addDataPathOptions(*exportCommand, o);
  exportCommand->add_option("--part", o.part, "Part (its entry in the part directory)")
      ->required()
      ->check(CLI::Range(1, lastPart));
  exportCommand->add_option("--study", o.study, "Study (needed for CSV; with JSON only that study)")
      ->check(CLI::Range(1, lastStudy));
  exportCommand->add_option("--format", o.format, "csv or json (default: csv with --study, else json)")
      ->check(CLI::IsMember({"csv", "json"}));
  exportCommand->add_option("--output", o.output, "File to write (default: standard output)");

  CLI::App* importCommand = app.add_subcommand("import", "Add samples to a study (CSV) or a whole part (JSON)");
  addDataPathOptions(*importCommand, o);
  importCommand->add_option("--part", o.part, "CSV: the part; JSON: a deleted entry to take (default: a new one)")
      ->check(CLI::Range(1, lastPart));
  CLI::Option* studyOption = importCommand->add_option("--study", o.study, "CSV: the study the samples are added to")
                                 ->check(CLI::Range(1, lastStudy));
  importCommand->add_flag("--new-study", o.newStudy, "CSV: add the samples to a new study of the part")
      ->excludes(studyOption);
  importCommand->add_option("--format", o.format, "csv or json (default: told by the first character)")
      ->check(CLI::IsMember({"csv", "json"}));
  importCommand->add_option("FILE", o.input, "The file to import, - for standard input")->required();

  // The chart commands have option structs of their own and hand them whole to their run
  // functions, whose return value becomes the exit status unchanged.
  PChartOptions pchartOptions;
  CLI::App* pchart = app.add_subcommand("pchart", "Draw a study's P-chart (text, json, png, svg or pdf)");
  addChartSourceOptions(*pchart, pchartOptions.source, pchartOptions.range, pchartOptions.output, nullptr);
  pchart->add_option("--basis", pchartOptions.basis,
                     "all (every defective), a category number C, or block:C1,C2,... (default: all)");
  pchart
      ->add_option("--limits", pchartOptions.limits,
                   "Limit selection: 1 calculated at the average size, 2 at each sample's size, "
                   "3 and 4 the same at a specified PB' (default: 1)")
      ->check(CLI::Range(1, 4));
  pchart->add_option("--pb-spec", pchartOptions.pbSpec, "PB' in per cent, 0 to below 100 (limit selections 3 and 4)");
  pchart->add_option("--baseline", pchartOptions.baseline,
                     "FROM-TO: PB from these sample records, the range charted against it as PB'");
  pchart->add_option("--signals", pchartOptions.signals, "Run rules: we (Western Electric 1-4) or nelson (1-8)")
      ->check(CLI::IsMember({"we", "nelson"}));
  pchart->add_flag("--fail-on-signal", pchartOptions.failOnSignal, "Exit status 3 when a run rule signals");

  ParetoOptions paretoOptions;
  CLI::App* pareto = app.add_subcommand("pareto", "Draw a study's Pareto analysis (text, json, png, svg or pdf)");
  addChartSourceOptions(*pareto, paretoOptions.source, paretoOptions.range, paretoOptions.output,
                        &paretoOptions.allSamples);
  pareto
      ->add_option("--type", paretoOptions.type,
                   "Report type: 1 % of the total, 2 % of the total sampled, 3 and 4 the same in PPM (default: 1)")
      ->check(CLI::Range(1, 4));
  pareto->add_option("--title", paretoOptions.title, "Category title, at most 15 characters (default: DEFECT)");

  // Usage errors as the other messages are: one line naming the program,
  // then where to look.
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return "defchart: " + std::string(e.what()) + "\nRun 'defchart --help' for the commands.\n";
  });
  try {
    // A first word that is no command (or no option of the program) is
    // named as such, not taken for a missing command.
    if (argc > 1) {
      const std::string first = argv[1];
      // With a filter, get_subcommands searches all the defined commands, parsed or not, so an
      // empty result means that no command has this name. The test runs before app.parse so that
      // this message wins over the parser's own.
      if (first[0] != '-' && app.get_subcommands([&](const CLI::App* c) { return c->check_name(first); }).empty())
        throw CLI::ExtrasError("unknown command \"" + first + "\"", CLI::ExitCodes::ExtrasError);
      // Only help and version are options of the program itself. The others belong to a command,
      // so "defchart --part 3 studies" is refused with a hint about the order.
      if (first[0] == '-' && first != "-h" && first != "--help" && first != "--version")
        throw CLI::ExtrasError("unknown option \"" + first + "\" (options follow the command)",
                               CLI::ExitCodes::ExtrasError);
    }
    app.parse(argc, argv);
    if (exportCommand->parsed()) {
      // Export's default format: --study 2 alone gives csv, neither option gives json. An explicit
      // json with --study 2 stays json and holds only that study.
      if (o.format.empty()) o.format = o.study != 0 ? "csv" : "json";
      if (o.format == "csv" && o.study == 0) throw CLI::RequiredError("--study (CSV holds one study)");
    }
    if (parts->parsed()) return runParts(o);
    if (studies->parsed()) return runStudies(o);
    if (exportCommand->parsed()) return runExport(o);
    if (pchart->parsed()) return runPChartCommand(pchartOptions);
    if (pareto->parsed()) return runParetoCommand(paretoOptions);
    // Import is the one command left, since exactly one was parsed and the other five have been
    // tested.
    return runImport(o);
  } catch (const CLI::ParseError& e) {
    // Help and version requests also arrive as ParseError. CLI11 prints them and returns 0, which
    // stays success; its various non-zero codes all become status 2.
    const int status = app.exit(e);
    return status == 0 ? exitDone : exitUsage;
  } catch (const Failure& f) {
    std::cerr << "defchart: " << f.message << '\n';
    return exitRefused;
  }
}

}  // namespace defchart::cli
