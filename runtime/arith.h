// Arithmetic that fails as the rest of the run-time services do: floating
// point does not trap, so division by zero, a square root of a negative
// number, a logarithm of a number not above zero and results too large for
// single precision raise numbered errors through the program's handler.
#pragma once

namespace rt {

struct Runtime;

// a / b; b == 0 raises error 11 (division by zero).
double divide(Runtime& rt, double a, double b);
// sqrt(x); x < 0 raises error 5 (illegal function call).
double squareRoot(Runtime& rt, double x);
// log(x); x <= 0 raises error 5.
double logarithm(Runtime& rt, double x);
// x itself; a value that is not finite or beyond single precision raises error 6 (overflow).
double checkOverflow(Runtime& rt, double x);

// After the handler's Retry the operation is computed again (the operands
// cannot have changed, so the handler's answer decides between ending the
// program and Resume); after Resume the result is 0.

}  // namespace rt
