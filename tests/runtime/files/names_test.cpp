#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/files.h"
#include "support.h"

namespace {

using qc::testing::TempDir;
namespace fs = std::filesystem;

// Names of directories that do not exist keep their case and only lose the
// drive letter; both separators split.
TEST(HostPath, DosNamesOfMissingFiles) {
  struct Case {
    const char* dos;
    const char* host;
  };
  const Case cases[] = {
      {"C:\\QCNOWHERE\\PA-LIB", "/QCNOWHERE/PA-LIB"},
      {"c:/QCNOWHERE/Pa-Lib", "/QCNOWHERE/Pa-Lib"},
      {"C:QCNOWHERE", "QCNOWHERE"},
      {"QCNOWHERE\\PAP-7.12", "QCNOWHERE/PAP-7.12"},
      {"C:\\\\QCNOWHERE\\\\PA-LIB", "/QCNOWHERE/PA-LIB"},
      {"C:\\QCNOWHERE\\", "/QCNOWHERE"},
      {"\\QCNOWHERE-PA-LIB", "/QCNOWHERE-PA-LIB"},  // empty data path + "\" + name: the root
      {"\\", "/"},
      {"C:", "."},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::hostPath(c.dos), c.host) << c.dos;
}

TEST(HostPath, ExistingComponentsMatchWithoutRegardToCase) {
  TempDir tmp;
  fs::create_directories(tmp.path() / "Data" / "Sub");
  qc::testing::writeBytes(tmp.path() / "Data" / "Pa-Lib", "x");
  qc::testing::writeBytes(tmp.path() / "Data" / "PAP-7", "upper");
  qc::testing::writeBytes(tmp.path() / "Data" / "pap-7", "lower");
  const std::string base = tmp.path().string();
  const std::string data = (tmp.path() / "Data").string();

  EXPECT_EQ(rt::hostPath("C:" + base + "\\DATA\\PA-LIB"), data + "/Pa-Lib");
  EXPECT_EQ(rt::hostPath(base + "/data\\sub"), data + "/Sub");
  // An exact match wins; otherwise the first in byte order.
  EXPECT_EQ(rt::hostPath(base + "\\DATA\\pap-7"), data + "/pap-7");
  EXPECT_EQ(rt::hostPath(base + "\\DATA\\PAP-7"), data + "/PAP-7");
  EXPECT_EQ(rt::hostPath(base + "\\DATA\\Pap-7"), data + "/PAP-7");
  // Below a component that does not exist, the case given stays.
  EXPECT_EQ(rt::hostPath(base + "\\data\\NEW\\sub"), data + "/NEW/sub");
  EXPECT_EQ(rt::hostPath(base + "\\data\\NEW-FILE"), data + "/NEW-FILE");
}

TEST(HostPath, RelativeNamesMatchInTheCurrentDirectory) {
  TempDir tmp;
  qc::testing::writeBytes(tmp.path() / "Sp.dat", "x");
  fs::path before = fs::current_path();
  fs::current_path(tmp.path());
  std::string found = rt::hostPath("SP.DAT");
  std::string drive = rt::hostPath("C:sp.DAT");
  std::string missing = rt::hostPath("EXPT.CNF");
  fs::current_path(before);
  EXPECT_EQ(found, "Sp.dat");
  EXPECT_EQ(drive, "Sp.dat");
  EXPECT_EQ(missing, "EXPT.CNF");
}

}  // namespace
