// The command line run in the test's own process, on a copy of the demo data
// in a temporary directory: what it writes to standard output and standard
// error, and its exit status.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "defchart/cli/command_line.h"

namespace defchart::cli::testing {

namespace fs = std::filesystem;

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The lines of a text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether `text` matches `pattern`, in which '*' stands for any run of characters.
inline bool globMatch(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '*') {
    for (std::size_t i = 0; i <= text.size(); ++i)
      if (globMatch(pattern.substr(1), text.substr(i))) return true;
    return false;
  }
  return !text.empty() && pattern[0] == text[0] && globMatch(pattern.substr(1), text.substr(1));
}

// Standard input as a pipe gives it: read once, never repositioned.
class PipeInput : public std::streambuf {
 public:
  explicit PipeInput(std::string bytes) : bytes_(std::move(bytes)) {
    setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
  }

 protected:
  pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(-1); }
  pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(-1); }

 private:
  std::string bytes_;
};

class CliTest : public ::testing::Test {
 protected:
  fs::path work;  // the temporary directory
  fs::path data;  // work/DATA: the demo's data path, copied

  void SetUp() override {
    char tmpl[] = "/tmp/defchart-cli-XXXXXX";
    work = ::mkdtemp(tmpl);
    data = work / "DATA";
    fs::copy(demoData(), data);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(work, ec);
  }

  static fs::path demoData() { return fs::path(QC_SOURCE_DIR) / "demo" / "DATA"; }

  // `defchart ARGS...`, with `input` as standard input (`pipe`: one that
  // cannot be repositioned).
  static CliRun cli(const std::vector<std::string>& args, const std::string& input = "", bool pipe = false) {
    std::vector<std::string> words{"defchart"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    std::istringstream in(input);
    PipeInput piped(input);
    std::streambuf* savedOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* savedErr = std::cerr.rdbuf(err.rdbuf());
    std::streambuf* savedIn = std::cin.rdbuf(pipe ? static_cast<std::streambuf*>(&piped) : in.rdbuf());
    CliRun run;
    run.status = runCommandLine(static_cast<int>(words.size()), argv.data());
    std::cout.rdbuf(savedOut);
    std::cerr.rdbuf(savedErr);
    std::cin.rdbuf(savedIn);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  // The command with `--data-path dir` after it.
  static CliRun cliOn(const fs::path& dir, std::vector<std::string> args, const std::string& input = "",
                      bool pipe = false) {
    args.push_back("--data-path");
    args.push_back(dir.string());
    return cli(args, input, pipe);
  }

  std::string writeFile(const std::string& name, const std::string& bytes) const {
    const fs::path p = work / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  static std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

}  // namespace defchart::cli::testing
