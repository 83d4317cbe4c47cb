// A CSV file of samples as `defchart import --part 1 --study 1` reads it,
// into study 1 of a small data path (part 1 with 5 of 20 categories in use,
// two samples in study 1; see import_support.h). A refused file must leave
// every file of the data path as it was; an accepted one must leave the
// study with its samples and theirs, which are then read back as the CSV
// export reads them.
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
  defchart::cli::loadStoredPart(s, 1);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const defchart::cli::ImportReport report = defchart::cli::importStudyCsv(s, 1, in);
  if (!report.refusals.empty()) {
    path.expectUntouched();
    return 0;
  }
  defchart::cli::loadStoredPart(s, 1);
  const auto studies = defchart::cli::readStudyList(s);
  if (studies.empty() || studies[0].samples != qc::fuzz::importBaseSamples + report.samples)
    qc::fuzz::fail("the study does not hold the samples imported");
  std::ostringstream out;
  defchart::cli::exportStudyCsv(s, 1, out);
  return 0;
}
