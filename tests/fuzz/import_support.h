// What the import targets share: a small data path, made once per process
// by importing the part below and put back as it was before every input,
// and the check that a refused import leaves it untouched.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "defchart/cli/imports.h"
#include "defchart/cli/session.h"
#include "tests/fuzz/fuzz_support.h"

namespace qc::fuzz {

// Part 1: the demo's first part (5 of 20 categories in use) with two
// samples in study 1 and a deleted study 2.
inline constexpr const char* importBasePart = R"({"format":"defchart-part","version":1,"part":{
"partNumber":"BRACKET-100","description":"STEEL BRACKET",
"titleFields":[{"name":"LINE","content":"3"},{"name":"SHIFT","content":"A"},{"name":"SUPPLIER","content":"NORTHWAY STEEL"}],
"comment":"FINAL INSPECTION AFTER PAINT","categoriesUsed":5,"categoriesReserved":20,
"categoryNames":["SCRATCH","DENT","BURR","CRACK","MISSING HOLE"],
"studies":[
{"study":1,"status":"Y","startDate":"10-01-2026","comments":["OCTOBER PRODUCTION","200 PIECES PER SAMPLE"],"samples":[
{"sample":1,"deleted":"N","date":"10-01-2026","size":200,"defective":9,"amounts":[2,2,1,1,3]},
{"sample":2,"deleted":"N","date":"10-02-2026","size":200,"defective":6,"amounts":[4,2,0,0,0]}]},
{"study":2,"status":"D","startDate":"","comments":null,"samples":[]}]}})";

inline constexpr long importBaseSamples = 2;  // in study 1

using Files = std::map<std::string, std::string>;

inline Files filesOf(const fs::path& dir) {
  Files files;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

class ImportDataPath {
 public:
  ImportDataPath() : work_("import"), data_(work_.path() / "DATA") {
    fs::create_directories(data_);
    {
      defchart::cli::Session s;
      defchart::cli::openDataPath(s, {data_.string()});
      std::istringstream in(importBasePart);
      if (!defchart::cli::importPartJson(s, 0, in).refusals.empty()) fail("the base part is refused");
    }
    base_ = filesOf(data_);
  }

  // The data path as it was made (whatever the last input left), by its name.
  std::string reset() const {
    work_.clear();
    fs::create_directories(data_);
    for (const auto& [name, bytes] : base_) writeFile(data_ / name, bytes);
    return data_.string();
  }

  // Aborts unless the files are as reset() left them.
  void expectUntouched() const {
    if (filesOf(data_) != base_) fail("a refused import changed the data path");
  }

 private:
  WorkDirectory work_;
  fs::path data_;
  Files base_;
};

}  // namespace qc::fuzz
