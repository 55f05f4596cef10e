// Guards of the calculation: a zero divisor or a result beyond the single-precision range
// ends the program with a mathematical-error report on stderr (exit status 1).
#ifndef MWMULT_MATH_GUARD_H_
#define MWMULT_MATH_GUARD_H_

#include <string_view>

#include "console/formula.h"

using namespace kit;

/// Names the calculation step that follows, for the reports (and for the kit's AtStep).
void CalculationStep(std::string_view place);

/// The divisor `x` of a formula, unchanged; zero ends the program with a report naming `name`.
long double Divisor(long double x, std::string_view name);

/// Stores a formula's value; a value beyond the single-precision range ends the program.
void Store(Single& quantity, long double value);

#endif  // MWMULT_MATH_GUARD_H_
