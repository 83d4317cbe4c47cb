/*
 * Checks operands and results so that bad arithmetic reaches the numbered error handler instead of
 * yielding infinities or NaN.
 */
#include "runtime/arith.h"

#include <cfloat>
#include <cmath>

#include "runtime/errors.h"
#include "runtime/runtime.h"

namespace rt {
namespace {

// Raises `number` until the handler gives up the step; the result is then 0.
double failed(Runtime& rt, int number) {
  while (raiseError(rt, number) == ErrorAction::Retry) {
  }
  return 0.0;
}

}  // namespace

double divide(Runtime& rt, double a, double b) {
  if (b == 0.0) return failed(rt, err::divisionByZero);
  return checkOverflow(rt, a / b);
}

double squareRoot(Runtime& rt, double x) {
  if (x < 0.0 || std::isnan(x)) return failed(rt, err::illegalFunctionCall);
  return std::sqrt(x);
}

double logarithm(Runtime& rt, double x) {
  // The negated comparison also catches NaN, which a test for x <= 0 would let through.
  if (!(x > 0.0)) return failed(rt, err::illegalFunctionCall);
  return std::log(x);
}

double checkOverflow(Runtime& rt, double x) {
  // Finite doubles beyond the single range fail too: 1e39 exceeds FLT_MAX, which is about 3.4e38.
  if (!std::isfinite(x) || std::fabs(x) > static_cast<double>(FLT_MAX)) return failed(rt, err::overflow);
  return x;
}

}  // namespace rt
