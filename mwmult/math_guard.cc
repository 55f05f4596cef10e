#include "mwmult/math_guard.h"

#include <cmath>
#include <string>

#include "mwmult/errors.h"

namespace {

std::string g_place = "the calculation";

}  // namespace

void CalculationStep(std::string_view place) {
  g_place.assign(place);
  AtStep(place);
}

long double Divisor(long double x, std::string_view name) {
  if (x == 0.0L)
    MathError("division by zero in " + g_place + ": " + std::string(name) + " is zero");
  return x;
}

void Store(Single& quantity, long double value) {
  if (!std::isfinite(static_cast<float>(value))) {
    MathError("overflow in " + g_place + ": the result is beyond the single-precision range");
  }
  quantity = value;
}
