// The data path as the commands take it: held by another process (refused,
// or waited for with --wait), and with an unfinished save in it, which is
// rolled back before a command reads anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli_fixture.h"
#include "defchart/cli/imports.h"
#include "defchart/cli/part_reading.h"
#include "defchart/cli/session.h"
#include "support/dir_snapshot.h"
#include "support/path_lock_holder.h"

namespace defchart::cli::testing {
namespace {

using Json = nlohmann::json;
using qc::testing::DirSnapshot;
using qc::testing::snapshot;

const std::string samples =
    "date,size,defective\r\n"
    "12-01-2026,200,5\r\n"
    "12-02-2026,200,3\r\n";

class DataPath : public CliTest {
 protected:
  long samplesOfPart1Study1() {
    const CliRun run = cliOn(data, {"studies", "--part", "1", "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? Json::parse(run.out)["studies"][0]["samples"].get<long>() : -1;
  }
};

TEST_F(DataPath, AnImportWhileAnotherProcessHoldsThePathIsRefusedNamingIt) {
  const std::string csv = writeFile("t.csv", samples);
  const DirSnapshot before = snapshot(data);
  qc::testing::PathLockHolder holder(data.string());
  ASSERT_TRUE(holder.locked());
  const CliRun run = cliOn(data, {"import", "--part", "1", "--study", "1", csv});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(globMatch("defchart: *: data path in use by process " + std::to_string(holder.pid()) + " *\n", run.err))
      << run.err;
  EXPECT_EQ(snapshot(data), before);
}

TEST_F(DataPath, WithWaitAnImportWaitsForTheHolderAndThenImports) {
  const std::string csv = writeFile("t.csv", samples);
  qc::testing::PathLockHolder holder(data.string());
  ASSERT_TRUE(holder.locked());
  // The command runs in a child whose standard error comes through a pipe:
  // once it says it waits, the holder goes.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], STDERR_FILENO);
    std::string words[] = {"defchart", "import", "--wait",      "--part",      "1",
                           "--study",  "1",      "--data-path", data.string(), csv};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(),
                    words[4].data(), words[5].data(), words[6].data(), words[7].data(),
                    words[8].data(), words[9].data(), nullptr};
    ::_exit(runCommandLine(10, argv));
  }
  ::close(fds[1]);
  std::string err;
  char buffer[512];
  bool waiting = false;
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
    err.append(buffer, static_cast<std::size_t>(n));
    if (!waiting && err.find("waiting\n") != std::string::npos) {
      waiting = true;
      holder.kill();
    }
  }
  ::close(fds[0]);
  holder.kill();
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(waiting) << err;
  EXPECT_TRUE(
      globMatch("defchart: *: data path in use by process *; waiting\n"
                "defchart: *: 2 samples imported into part 1 study 1\n",
                err))
      << err;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(samplesOfPart1Study1(), 32);
}

TEST_F(DataPath, AnUnfinishedSaveIsRolledBackBeforeACommandReads) {
  const DirSnapshot before = snapshot(data);
  // An import stopped in the middle of its save, as a kill would stop it:
  // after a step that changed a data file while the journal is there.
  const int status = qc::testing::runInChild([&] {
    Session s;
    openDataPath(s, {data.string()});
    loadStoredPart(s, 1);
    s.rt.faults.after = [&](long) {
      DirSnapshot now = snapshot(data);
      if (now.erase(".qc-undo") == 1 && now != before) qc::testing::stopHere();
    };
    std::istringstream in(samples);
    importStudyCsv(s, 1, in);
  });
  ASSERT_EQ(status, qc::testing::stoppedStatus);
  ASSERT_TRUE(fs::exists(data / ".qc-undo"));
  ASSERT_NE(snapshot(data), before);

  EXPECT_EQ(samplesOfPart1Study1(), 30);
  const DirSnapshot after = snapshot(data);
  EXPECT_EQ(after, before) << qc::testing::difference(before, after);
}

}  // namespace
}  // namespace defchart::cli::testing
