// The output of a command: standard output or a file put in place whole.
#include "standins/anova/cli/output.h"

#include "runtime/output_file.h"
#include "standins/anova/cli/session.h"

namespace anova::cli {

void writeOutput(const std::string& path, std::string_view bytes) {
  std::string problem;
  if (!rt::writeOutputFile(path, bytes, problem)) throw Failure{rt::outputName(path), 0, problem};
}

}  // namespace anova::cli
