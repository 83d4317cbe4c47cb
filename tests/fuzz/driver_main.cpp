// The fuzz targets without libFuzzer: runs LLVMFuzzerTestOneInput once on
// every file of the folders given (in name order; names starting with a dot
// are skipped), so that the seeds and every crash input kept as a regression
// run in the ordinary test build. A folder given as "?DIR" may be missing.
// The sanitizers of the build report any fault; the exit status is 0 when
// every input ran.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string dir = argv[i];
    const bool optional = !dir.empty() && dir[0] == '?';
    if (optional) dir.erase(0, 1);
    if (!fs::is_directory(dir)) {
      if (optional) continue;
      std::fprintf(stderr, "no folder %s\n", dir.c_str());
      return 2;
    }
    std::vector<fs::path> here;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file() && e.path().filename().string().front() != '.') here.push_back(fs::absolute(e.path()));
    std::sort(here.begin(), here.end());
    inputs.insert(inputs.end(), here.begin(), here.end());
  }
  for (const fs::path& p : inputs) {
    std::ifstream in(p, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s (%zu bytes)\n", p.c_str(), bytes.size());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu inputs ran\n", inputs.size());
  return inputs.empty() ? 2 : 0;
}
