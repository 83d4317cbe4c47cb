// The vertical scale of the response plots: a round step (1, 2, 2.5 or 5
// times a power of ten, or a whole multiple of one) and a bottom on a whole
// multiple, so that the divisions reach from below the smallest value to at
// least the largest.
#include "doeview/analysis/nice_scale.h"

#include <cmath>
#include <string>

namespace doeview {

namespace {

constexpr float candidates[] = {1.0f, 2.0f, 2.5f, 5.0f, 10.0f, 20.0f};
constexpr int candidateCount = 6;
constexpr int searchLimit = 10000;  // steps of the whole-number search; far more than any finite range needs

float powerOfTen(int e) { return static_cast<float>(std::pow(10.0, e)); }

bool finite(float v) { return std::isfinite(v); }

// Digits before the point of a label value; 0 for a value that is zero to
// the precision of the labels.
int integerDigits(float v) {
  double a = std::fabs(static_cast<double>(v));
  if (a <= 5e-10) return 0;
  return static_cast<int>(std::floor(std::log10(a))) + 1;
}

std::string labelTemplate(const Scale& s, int exponent, float c) {
  int w = 1 + std::max(integerDigits(s.bottom), integerDigits(s.top));
  int d = -exponent;
  if (c == 10.0f) --d;
  if (d >= 0 && s.halfStepShifted) ++d;
  if (c == 2.5f) ++d;
  std::string t(static_cast<std::size_t>(std::max(w, 1)), '#');
  if (d > 0) t += "." + std::string(static_cast<std::size_t>(d), '#');
  return t;
}

// The largest whole multiple of unit not above m. The quotient is rounded
// to single precision first, which can carry it up to the next whole
// number when m lies just below a multiple; the bottom then steps back one.
float multipleBelow(float m, float unit) {
  float k = std::floor(m / unit);
  float b = k * unit;
  for (int i = 0; i < 4 && b > m; ++i) b = (k -= 1.0f) * unit;
  return b;
}

bool usable(const Scale& s) { return finite(s.bottom) && finite(s.top) && finite(s.step) && s.step > 0; }

// A scale that serves when the range defeats the search (values at the ends
// of single precision): one unit from the smallest value, or 0 to 1.
Scale fallbackScale(float m) {
  Scale s;
  s.bottom = finite(m) && std::fabs(m) < 1e30f ? std::floor(m) : 0.0f;
  s.step = 0.2f;
  s.top = s.bottom + 1.0f;
  s.labelTemplate = labelTemplate(s, -1, 2.0f);
  return s;
}

// The search for m < M, both finite.
Scale searchScale(float m, float M, int n) {
  const float nf = static_cast<float>(n);
  float r = (M - m) / nf;
  if (!finite(r) || !(r > 0)) return fallbackScale(m);
  int e = static_cast<int>(std::floor(std::log10(r)));
  float q = r / powerOfTen(e);
  // Keep 1 <= q < 10 where the logarithm rounds across a power of ten.
  if (q >= 10.0f) q = r / powerOfTen(++e);
  if (q < 1.0f) q = r / powerOfTen(--e);
  if (!finite(q)) return fallbackScale(m);

  float s = q;
  int ep = e;
  Scale scale;
  float c = 0;
  for (;;) {
    int i = 0;
    while (i < candidateCount && candidates[i] < s) ++i;
    if (i == candidateCount) {
      // Past the last candidate: keep the last scale and widen its step
      // until the divisions reach the largest value.
      for (int k = 0; k < 200 && usable(scale) && scale.top < M; ++k) {
        scale.step *= 2.0f;
        scale.top = scale.bottom + nf * scale.step;
      }
      break;
    }
    c = candidates[i];
    if (q / c >= 0.55f) {
      // A candidate step close enough to the range.
      scale.halfStepShifted = false;
      scale.step = c * powerOfTen(ep);
      scale.bottom = multipleBelow(m, scale.step);
      scale.top = scale.bottom + nf * scale.step;
      if (scale.top < M && (c == 1.0f || c == 10.0f)) {
        float shifted = scale.bottom + c * powerOfTen(ep) / 2.0f;
        if (shifted <= m) {
          scale.bottom = shifted;
          scale.top = scale.bottom + nf * scale.step;
          scale.halfStepShifted = true;
        }
      }
      if (!usable(scale)) return fallbackScale(m);
      if (scale.top >= M) break;
      s = c + 0.1f;
      continue;
    }
    // The candidates are too coarse: a whole multiple of the power of ten.
    scale.halfStepShifted = false;
    c = q;
    ep = e;
    scale.step = (std::floor(c) + 1.0f) * powerOfTen(ep);
    if (r / scale.step < 0.55f) {
      c = 10.0f * c;
      ep = ep - 1;
      c = std::floor(c) + 1.0f;
      scale.step = c * powerOfTen(ep);
    }
    int k = 0;
    for (;; ++k) {
      scale.bottom = multipleBelow(m, powerOfTen(ep));
      scale.top = scale.bottom + nf * scale.step;
      if (!usable(scale) || k == searchLimit) return fallbackScale(m);
      if (scale.top > M) break;
      c = std::floor(c + 1.0f) + 1.0f;
      scale.step = c * powerOfTen(ep);
    }
    break;
  }
  if (!usable(scale)) return fallbackScale(m);
  scale.labelTemplate = labelTemplate(scale, ep, c);
  return scale;
}

}  // namespace

Scale niceScale(float minimum, float maximum, int divisions) {
  if (divisions < 1) divisions = 5;
  if (!finite(minimum) || !finite(maximum)) return fallbackScale(0.0f);
  float m = std::fmin(minimum, maximum);
  float M = std::fmax(minimum, maximum);
  // Values closer than a hundred thousandth of their size count as equal:
  // their step would be lost in the single-precision rounding of the
  // bottom (and their labels could not tell the divisions apart).
  if (M - m > 1e-5f * std::fmax(std::fabs(m), std::fabs(M))) return searchScale(m, M, divisions);
  // All values equal: the scale of the range a tenth of the value either
  // side of it (one unit either side of zero), so the value lies inside the
  // plot rather than on its frame; 20 gives 18 to 23, 0 gives -1 to 1.5.
  m = M;
  float h = m == 0.0f ? 1.0f : std::fabs(m) / 10.0f;
  float low = m - h;
  float high = m + h;
  if (!finite(low) || !finite(high) || !(high > low)) return fallbackScale(m);
  return searchScale(low, high, divisions);
}

}  // namespace doeview
