// Writes F-TABLE: the critical values of the F distribution, 80 records of
// 64 bytes. Record (k - 1) * 16 + d holds, for significance level k (1 = 25 %,
// 2 = 10 %, 3 = 5 %, 4 = 1 %, 5 = 0.1 %) and denominator degrees of freedom
// at position d, the 16 critical values for the numerator positions n, as
// little-endian 32-bit reals. Positions 1 to 15 are 1 .. 10, 15, 20, 30, 60,
// 120 degrees of freedom; position 16 is the limit as they grow without
// bound.
#include <array>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::array<double, 15> steps{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30, 60, 120};
constexpr std::array<double, 5> levels{0.25, 0.10, 0.05, 0.01, 0.001};

// The value F with P(F(d1, d2) > F) = alpha; position 16 of either degrees
// of freedom stands for infinity.
double critical(double alpha, int n, int d) {
  namespace bm = boost::math;
  const bool nInfinite = n == 16;
  const bool dInfinite = d == 16;
  if (nInfinite && dInfinite) return 1.0;
  if (nInfinite) {
    // d2 / chi-squared(d2): large values where chi-squared is small.
    double d2 = steps[static_cast<std::size_t>(d - 1)];
    return d2 / bm::quantile(bm::chi_squared_distribution<double>(d2), alpha);
  }
  double d1 = steps[static_cast<std::size_t>(n - 1)];
  if (dInfinite) return bm::quantile(bm::complement(bm::chi_squared_distribution<double>(d1), alpha)) / d1;
  double d2 = steps[static_cast<std::size_t>(d - 1)];
  return bm::quantile(bm::complement(bm::fisher_f_distribution<double>(d1, d2), alpha));
}

void putFloat(std::string& out, float v) {
  std::uint32_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  for (int b = 0; b < 4; ++b) out += static_cast<char>((u >> (8 * b)) & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qc_ftablegen OUTPUT\n");
    return 2;
  }
  std::string bytes;
  for (int k = 1; k <= 5; ++k)
    for (int d = 1; d <= 16; ++d)
      for (int n = 1; n <= 16; ++n)
        putFloat(bytes, static_cast<float>(critical(levels[static_cast<std::size_t>(k - 1)], n, d)));

  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    std::fprintf(stderr, "qc_ftablegen: cannot create %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  int writeErrno = errno;
  bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "qc_ftablegen: cannot write %s: %s\n", argv[1], std::strerror(written ? errno : writeErrno));
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
