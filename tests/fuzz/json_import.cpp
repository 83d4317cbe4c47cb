// A part's JSON as `defchart import` reads it, imported as a new part beside
// part 1 of a small data path (see import_support.h). A refused document
// must leave every file of the data path as it was; an accepted one is
// exported again, and that export must be accepted as a part of its own.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "defchart/cli/exports.h"
#include "defchart/cli/imports.h"
#include "defchart/cli/part_reading.h"
#include "tests/fuzz/import_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qc::fuzz::ImportDataPath path;
  const std::string dataPath = path.reset();
  defchart::cli::Session s;
  defchart::cli::openDataPath(s, {dataPath});
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const defchart::cli::ImportReport report = defchart::cli::importPartJson(s, 0, in);
  if (!report.refusals.empty()) {
    path.expectUntouched();
    return 0;
  }
  defchart::cli::loadStoredPart(s, report.part);
  std::ostringstream out;
  defchart::cli::exportPartJson(s, 0, out);
  std::istringstream again(out.str());
  const defchart::cli::ImportReport second = defchart::cli::importPartJson(s, 0, again);
  if (!second.refusals.empty() || second.samples != report.samples || second.studies != report.studies)
    qc::fuzz::fail("the export of an imported part is not imported whole");
  return 0;
}
