// The guards of one calculation of the core: the step it is at, zero divisors and stores
// beyond the single range. A guard that fails keeps the mathematical error it found and ends
// the calculation through the kit's one fault path (kit::RaiseFault), as a fault of the kit's
// store does; the core's entry points tell the two apart by the error the guard keeps and
// turn them into a MathematicalError or an ArithmeticFault outcome. Nothing is printed and the
// process goes on.
#ifndef MWMULT_MATH_GUARD_H_
#define MWMULT_MATH_GUARD_H_

#include <optional>
#include <string_view>

#include "console/formula.h"
#include "mwmult/core.h"

namespace mwmult {

/// The guards of one calculation.
class Guard {
 public:
  /// Names the step whose formulas follow, here and at the kit's AtStep.
  void At(Step step);

  /// The step named last.
  Step step() const { return step_; }

  /// The mathematical error a guard found, when the calculation ended at one.
  const std::optional<MathError>& failure() const { return failure_; }

  /// The divisor `x` of a formula, unchanged; zero fails naming `name`, which must outlive
  /// the outcome (a string literal).
  long double Divisor(long double x, std::string_view name);

  /// Stores a formula's value; a value beyond the single range (or not a number) fails, and
  /// the kit's store may raise its own fault.
  void Store(kit::Single& quantity, long double value);

  /// Keeps the mathematical error `kind` at the current step and raises the kit's fault of
  /// its kind (division by zero, overflow, or a function outside its domain for D < 0).
  [[noreturn]] void Fail(MathFault kind, std::string_view divisor = {});

 private:
  Step step_ = Step::CutOffAngle;
  std::optional<MathError> failure_;
};

}  // namespace mwmult

#endif  // MWMULT_MATH_GUARD_H_
