// The guards of one calculation of the core: the step it is at, zero divisors and stores
// beyond the single range. A guard that fails throws MathFailure, which the core's entry
// points turn into a MathematicalError outcome; nothing is printed and the process goes on.
#ifndef MWMULT_MATH_GUARD_H_
#define MWMULT_MATH_GUARD_H_

#include <string_view>

#include "console/formula.h"
#include "mwmult/core.h"

namespace mwmult {

/// A mathematical error found by a guard, on its way to the core's entry point.
struct MathFailure {
  MathError error;  ///< what went wrong, and where
};

/// The guards of one calculation.
class Guard {
 public:
  /// Names the step whose formulas follow, here and at the kit's AtStep.
  void At(Step step);

  /// The step named last.
  Step step() const { return step_; }

  /// The divisor `x` of a formula, unchanged; zero throws MathFailure naming `name`, which
  /// must outlive the outcome (a string literal).
  long double Divisor(long double x, std::string_view name) const;

  /// Stores a formula's value; a value beyond the single range (or not a number) throws
  /// MathFailure, and the kit's store may throw kit::ArithmeticFault.
  void Store(kit::Single& quantity, long double value) const;

  /// Throws MathFailure of `kind` at the current step.
  [[noreturn]] void Fail(MathFault kind, std::string_view divisor = {}) const;

 private:
  Step step_ = Step::CutOffAngle;
};

}  // namespace mwmult

#endif  // MWMULT_MATH_GUARD_H_
