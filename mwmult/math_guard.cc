/*
 * Turns zero divisors and unstorable results into a kept MathError followed by a kit fault. At
 * must be called before the formulas of a step, since Fail copies the step set last.
 */
#include "mwmult/math_guard.h"

#include <cmath>

namespace mwmult {

namespace {

/// The kit's error number of a mathematical error.
kit::ErrorNumber NumberOf(MathFault kind) {
  switch (kind) {
    case MathFault::ZeroDivisor: return kit::ErrorNumber::DivisionByZero;
    case MathFault::Overflow: return kit::ErrorNumber::Overflow;
    case MathFault::PowerUnreachable: return kit::ErrorNumber::IllegalFunctionCall;
  }
  return kit::ErrorNumber::IllegalFunctionCall;
}

}  // namespace

void Guard::At(Step step) {
  step_ = step;
  kit::AtStep(StepName(step));
}

long double Guard::Divisor(long double x, std::string_view name) {
  if (x == 0.0L) Fail(MathFault::ZeroDivisor, name);
  return x;
}

void Guard::Store(kit::Single& quantity, long double value) {
  // Tests the value after narrowing: 1e39 is finite as a long double but infinite as a float.
  if (!std::isfinite(static_cast<float>(value))) Fail(MathFault::Overflow);
  quantity = value;
}

void Guard::Fail(MathFault kind, std::string_view divisor) {
  // Kept before raising, because RaiseFault does not come back here.
  failure_ = MathError{kind, step_, divisor};
  kit::RaiseFault(NumberOf(kind));
}

}  // namespace mwmult
