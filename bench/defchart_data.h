// A working directory for the chart program's benchmarks: SP.DAT and a data
// directory whose part, study and category-amount files the program's own
// record operations write (defchart/data/record_files.h). Large studies are
// sparse: the study file and its category-amount file are sized for every
// sample at once and only the records a benchmark reads are written.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "defchart/data/part_directory.h"
#include "defchart/data/record_files.h"
#include "defchart/shell/startup.h"
#include "defchart/state.h"
#include "runtime/path_lock.h"
#include "runtime/runtime.h"

namespace bench {

namespace fs = std::filesystem;

// Sample k as the benchmarks store it: a date of 2026, size 100 + k % 50,
// k % 7 defective, delete mark "N".
inline defchart::SampleRecord benchSample(long k) {
  const std::string day = std::to_string(1 + k % 28);
  return {"N", "10-" + std::string(day.size() < 2 ? "0" : "") + day + "-2026", std::to_string(100 + k % 50),
          std::to_string(k % 7)};
}

class DefchartWorkDir {
 public:
  fs::path work;  // the current directory of the run: SP.DAT
  fs::path data;  // the data path of SP.DAT

  DefchartWorkDir() {
    std::string tmpl = (fs::temp_directory_path() / "qc-bench-XXXXXX").string();
    work = ::mkdtemp(tmpl.data());
    data = work / "DATA";
    fs::create_directories(data);
    fs::create_directories(work / "bin");
    std::ofstream(work / "SP.DAT", std::ios::binary) << data.string() << "/\r\nC\r\nX\r\nACME QUALITY REPORT\r\n";
    maker_.config.dataPath = data.string();
    maker_.pathSeparator = "\\";
    rt_.fixedDate = "12-22-2026";
  }
  ~DefchartWorkDir() {
    std::error_code ec;
    fs::remove_all(work, ec);
  }
  DefchartWorkDir(const DefchartWorkDir&) = delete;
  DefchartWorkDir& operator=(const DefchartWorkDir&) = delete;

  // Saves a new part (the next directory entry) as the part screen's F5
  // does, with its first study: `categories` reserved and in use (0, 20, 40
  // or 80), named CAT 1, CAT 2, ...
  void addPart(const std::string& number, int categories) {
    defchart::Defchart& st = maker_;
    defchart::clearPartData(st);
    st.partFromEmptyEntry = 0;
    st.partDetail[1] = number;
    st.partDetail[2] = "GREEN " + number;
    st.partDetail[10] = std::to_string(categories);
    st.categoryNames[0] = std::to_string(categories);
    for (int c = 1; c <= categories; ++c) st.categoryNames[static_cast<std::size_t>(c)] = "CAT " + std::to_string(c);
    defchart::savePart(st);
  }

  // Gives study 1 of the part saved last `samples` samples, of which those in
  // [first, last] of each range are written, with their category amounts
  // ((k * c) mod 5 for sample k, category c); the others are the zero bytes
  // of a sparse file.
  void fillFirstStudy(long samples, const std::vector<std::pair<long, long>>& written) {
    defchart::Defchart& st = maker_;
    st.currentStudy = 1;
    const auto recordLength = static_cast<std::uintmax_t>(defchart::studyRecordLength);
    fs::resize_file(studyPath(st), (static_cast<std::uintmax_t>(samples) + 2) * recordLength);
    defchart::openStudyFile(st);
    for (const auto& [first, last] : written)
      for (long k = first; k <= last; ++k) defchart::writeSample(st, k, benchSample(k));
    defchart::closeStudyHandle(st);
    const long reserved = defchart::reservedCategories(st);
    if (reserved <= 0) return;
    const fs::path amounts = amountPath(st);
    std::ofstream(amounts, std::ios::binary | std::ios::app).flush();
    fs::resize_file(amounts, static_cast<std::uintmax_t>(samples) * static_cast<std::uintmax_t>(reserved) * 6);
    defchart::openCategoryAmountFile(st);
    for (const auto& [first, last] : written)
      for (long k = first; k <= last; ++k) {
        for (long c = 1; c <= reserved; ++c)
          st.categoryAmounts[static_cast<std::size_t>(c)] = std::to_string((k * c) % 5);
        defchart::writeCategoryAmounts(st, k);
      }
    defchart::closeStudyHandle(st);
  }

  // Directory entries from the next one up to `entries`, each in use and
  // written in the layout of PA-LIB (the record files of those parts are
  // not made: listing the directory reads only PA-LIB).
  void extendDirectory(int entries) {
    const fs::path lib = data / "PA-LIB";
    const auto have = static_cast<int>(fs::file_size(lib) / defchart::directoryRecordLength);
    std::string bytes;
    for (int k = have + 1; k <= entries; ++k) {
      std::string number = fitted("P" + std::to_string(k), 15),
                  description = fitted("PART NO. " + std::to_string(k), 15);
      bytes += "Y" + number + description + std::string(9, ' ');
    }
    std::ofstream(lib, std::ios::binary | std::ios::app) << bytes;
  }

  // The files of the parts of entries 2 to `entries`, as those parts would
  // have them: a copy of part 1's part file and of the two comment records
  // of its first study, as PAP-k and PAP-k.1.
  void addPartFiles(int entries) {
    const std::string part = readAll(data / "PAP-1");
    const std::string study = readAll(data / "PAP-1.1").substr(0, 2 * defchart::studyRecordLength);
    for (int k = 2; k <= entries; ++k) {
      std::ofstream(data / ("PAP-" + std::to_string(k)), std::ios::binary) << part;
      std::ofstream(data / ("PAP-" + std::to_string(k) + ".1"), std::ios::binary) << study;
    }
  }

  // Gives up the data path lock the saves above took, so that another
  // process can work on the data path.
  void releaseDataPath() {
    rt::unlockPath(rt_);
    maker_.dataPathLocked = false;
  }

  // Runs the chart program from its start, in the working directory, with
  // the console that `install` puts in.
  template <class Install>
  void runProgram(rt::Runtime& rt, Install&& install) const {
    const fs::path before = fs::current_path();
    fs::current_path(work);
    rt.programDirectory = (work / "bin").string();
    rt.fixedDate = "12-22-2026";
    rt.printer.setting = {};
    defchart::Defchart st(rt);
    install([&] { defchart::startProgram(st); });
    fs::current_path(before);
  }

 private:
  rt::Runtime rt_;
  defchart::Defchart maker_{rt_};

  static std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::string fitted(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
  }
  fs::path studyPath(const defchart::Defchart& st) const {
    return data / ("PAP-" + std::to_string(st.currentPart) + "." + std::to_string(st.currentStudy));
  }
  fs::path amountPath(const defchart::Defchart& st) const {
    return data / ("PAC-" + std::to_string(st.currentPart) + "." + std::to_string(st.currentStudy));
  }
};

}  // namespace bench
