#include "console/formula.h"

#include <cfenv>
#include <cmath>
#include <string>

#include "console/console.h"

namespace {

std::string g_place = "START";
bool g_invalid_function = false;

constexpr int kIllegalFunctionCall = 5;
constexpr int kOverflow = 6;
constexpr int kDivisionByZero = 11;

/// The error number of the faults pending, or 0.
int PendingFault(long double value) {
  if (g_invalid_function) return kIllegalFunctionCall;
  if (std::fetestexcept(FE_DIVBYZERO | FE_INVALID) != 0) return kDivisionByZero;
  if (std::isnan(value)) return kDivisionByZero;
  return 0;
}

void EndOnFault(int number) {
  if (number != 0) RunTimeError(number, g_place);
}

}  // namespace

Single& Single::operator=(long double value) {
  EndOnFault(PendingFault(value));
  const float stored = static_cast<float>(value);
  if (std::isinf(stored)) EndOnFault(kOverflow);
  value_ = stored;
  // No fault is pending here (division by zero and invalid flags end the program above), so
  // there is nothing to clear: clearing the flags costs more than the formula itself.
  return *this;
}

void AtStep(std::string_view place) { g_place.assign(place); }

void CheckFaults() { EndOnFault(PendingFault(0.0L)); }

void ClearFaults() {
  g_invalid_function = false;
  // Clearing the flags (fnstenv/fldenv) is slow, and almost always neither of the two that
  // count here is set: clear them only when one is.
  if (std::fetestexcept(FE_DIVBYZERO | FE_INVALID) != 0) std::feclearexcept(FE_ALL_EXCEPT);
}

long double Sqrt(long double x) {
  if (x < 0.0L) {
    g_invalid_function = true;
    return 0.0L;
  }
  return std::sqrt(x);
}

long double Sin(long double x) { return std::sin(x); }

long double Cos(long double x) { return std::cos(x); }

long double Atan(long double x) { return std::atan(x); }

long double Log(long double x) {
  if (x <= 0.0L) {
    g_invalid_function = true;
    return 0.0L;
  }
  return std::log(x);
}

long double Exp(long double x) { return std::exp(x); }

long double Abs(long double x) { return std::fabs(x); }
