/*
 * Checks that a failed calculation reaches the installed handler with its error number and gives 0
 * when the handler answers Resume, while an exception thrown by the handler passes through to the
 * caller.
 */
#include "runtime/arith.h"

#include <gtest/gtest.h>

#include "runtime/runtime.h"

namespace {

TEST(Arithmetic, FailuresReachTheHandlerWithTheirNumbers) {
  rt::Runtime rt;
  std::vector<int> seen;
  rt::installErrorHandler(rt, [&](rt::Runtime&, int number, int) {
    seen.push_back(number);
    return rt::ErrorAction::Resume;
  });
  EXPECT_EQ(rt::divide(rt, 1, 0), 0.0);
  EXPECT_EQ(rt::squareRoot(rt, -1), 0.0);
  EXPECT_EQ(rt::logarithm(rt, 0), 0.0);
  // The quotient 1e60 fits a double but not single precision, whose limit is about 3.4e38.
  EXPECT_EQ(rt::divide(rt, 1e30, 1e-30), 0.0);
  EXPECT_EQ(seen, (std::vector<int>{11, 5, 5, 6}));
  EXPECT_DOUBLE_EQ(rt::divide(rt, 1, 4), 0.25);
  EXPECT_DOUBLE_EQ(rt::squareRoot(rt, 2.25), 1.5);
  EXPECT_EQ(seen.size(), 4u);
}

TEST(Arithmetic, AHandlerThatEndsTheProgramStopsTheCalculation) {
  rt::Runtime rt;
  rt::installErrorHandler(rt, [](rt::Runtime&, int, int) -> rt::ErrorAction { throw rt::EndProgram{}; });
  EXPECT_THROW(rt::divide(rt, 3, 0), rt::EndProgram);
}

}  // namespace
