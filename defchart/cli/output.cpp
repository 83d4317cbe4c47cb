// The output of a command, its failures as the command's.
#include "defchart/cli/output.h"

#include "defchart/cli/session.h"

namespace defchart::cli {

void openOutput(Output& out, const std::string& path) {
  std::string problem;
  if (!rt::openOutputFile(out, path, problem)) throw Failure{rt::outputName(out.path) + ": " + problem};
}

void finishOutput(Output& out) {
  std::string problem;
  if (!rt::finishOutputFile(out, problem)) throw Failure{rt::outputName(out.path) + ": " + problem};
}

}  // namespace defchart::cli
