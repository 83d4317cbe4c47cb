// The report program's calculation of an experiment for `anova report`: the
// configuration and the F table found as the report program finds them, the
// calculation for the criterion, the pooling as the pooling screen applies
// it, and the optimal combination, all into the session's report record.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "doeview/block/experiment_block.h"
#include "standins/anova/cli/session.h"

namespace anova::cli {

struct ReportRequest {
  int criterion = 1;
  // The ANOVA items to pool into the error, by number (factors, then the
  // interactions and the higher-order row, as the pooling screen numbers
  // them). Nothing: no pooling; an empty list: a pooling of no item (the
  // pooling screen left with Enter and every flag 0).
  std::optional<std::vector<int>> pool;
  // The F-TABLE to read; empty: the working directory's, else the one in
  // the program's directory, as the report program looks for it.
  std::string fTablePath;
};

// Fills s.st (block, configuration, criterion, F table, results, optimum).
// The report title comes from EXPT.CNF in the working directory as the
// report program reads it (empty when it cannot be read). What the report
// program would not calculate, criterion 3 without 4 replications, a pooled
// item the table does not have and an F-TABLE named by the request that
// cannot be read are Failures naming `fileName` (or the table). Returns the
// warnings for standard error: the F table missing or incomplete, when the
// significance levels and the confidence intervals are shown as dashes.
std::vector<std::string> calculateReports(Session& s, const std::string& fileName,
                                          const doeview::ExperimentBlock& block, const ReportRequest& request);

}  // namespace anova::cli
