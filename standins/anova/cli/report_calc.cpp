// The calculation behind the reports: the same steps, in the same order, as
// the report program takes from the criteria screen to the optimum.
#include "standins/anova/cli/report_calc.h"

#include <algorithm>

#include "doeview/analysis/anova_calc.h"
#include "doeview/analysis/optimum.h"
#include "doeview/analysis/significance.h"
#include "doeview/shell/config.h"
#include "doeview/shell/f_table_file.h"
#include "runtime/files.h"

namespace anova::cli {

namespace {

// EXPT.CNF as the report program's start-up reads it: a failure part-way
// leaves the report title empty.
void readConfig(Session& s) {
  doeview::Doeview& st = s.st;
  st.config = doeview::ReportConfig{};
  s.file = doeview::configFileName;
  try {
    doeview::readReportConfig(st);
  } catch (const Failure&) {
    rt::closeFile(s.rt, doeview::configHandle);  // an input file: closing cannot fail
    st.config.reportTitle.clear();
  }
}

void readFTable(Session& s, const std::string& path) {
  if (path.empty()) {
    s.file = doeview::fTableFileName;
    doeview::loadFTable(s.st);
    return;
  }
  if (!rt::fileExists(path)) throw Failure{path, 0, "no such file (--f-table)"};
  s.file = path;
  doeview::loadFTableFrom(s.st, path);
}

// The pooling screen's flags for the items, applied as Enter applies them.
void pool(Session& s, const std::string& fileName, const std::vector<int>& items) {
  doeview::AnalysisResults& r = s.st.results;
  const int count = std::clamp(static_cast<int>(r.itemCount), 0, doeview::itemSlots - 1);
  std::string flags(static_cast<std::size_t>(count), '0');
  for (int item : items) {
    if (item < 1 || item > count)
      throw Failure{
          fileName, 0,
          "--pool " + std::to_string(item) + ": no such ANOVA item; the table has items 1 to " + std::to_string(count)};
    flags[static_cast<std::size_t>(item - 1)] = '1';
  }
  r.poolFlags = flags;
  doeview::applyPooling(s.st.block, s.st.fTable, r);
}

}  // namespace

std::vector<std::string> calculateReports(Session& s, const std::string& fileName,
                                          const doeview::ExperimentBlock& block, const ReportRequest& request) {
  doeview::Doeview& st = s.st;
  st.block = block;
  // The criteria screen takes criterion 3 only with 4 replications.
  if (request.criterion == 3 && !(block.replicationCount >= 4))
    throw Failure{fileName, 0,
                  "criterion 3 (minimize variability) needs 4 replications; the experiment has " +
                      std::to_string(static_cast<int>(block.replicationCount))};
  st.criterion = request.criterion;
  readConfig(s);
  readFTable(s, request.fTablePath);
  std::vector<std::string> warnings;
  if (!st.fTable.problem.empty()) warnings.push_back(st.fTable.problem);
  const std::string problem = doeview::runCalculation(st.block, st.criterion, st.fTable, st.results);
  if (!problem.empty()) throw Failure{fileName, 0, problem};
  if (request.pool) pool(s, fileName, *request.pool);
  st.optimum = doeview::optimalCombination(st.block, st.criterion, st.fTable, st.results);
  s.file.clear();
  return warnings;
}

}  // namespace anova::cli
