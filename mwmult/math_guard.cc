#include "mwmult/math_guard.h"

#include <cmath>

namespace mwmult {

void Guard::At(Step step) {
  step_ = step;
  kit::AtStep(StepName(step));
}

long double Guard::Divisor(long double x, std::string_view name) const {
  if (x == 0.0L) Fail(MathFault::ZeroDivisor, name);
  return x;
}

void Guard::Store(kit::Single& quantity, long double value) const {
  if (!std::isfinite(static_cast<float>(value))) Fail(MathFault::Overflow);
  quantity = value;
}

void Guard::Fail(MathFault kind, std::string_view divisor) const {
  throw MathFailure{MathError{kind, step_, divisor}};
}

}  // namespace mwmult
