#include "console/formula.h"

#include <cfenv>
#include <cmath>
#include <string>

namespace kit {

namespace {

// Per thread, as the floating-point flags are: a calculation per thread may run at once.
thread_local std::string g_place = "START";
thread_local bool g_invalid_function = false;

/// Throws the fault pending, if any: a function outside its domain first, then a division
/// by zero or an invalid operation (0/0, which the displays report as a division by zero).
void ThrowPendingFault(long double value) {
  if (g_invalid_function) {
    g_invalid_function = false;
    RaiseFault(ErrorNumber::IllegalFunctionCall);
  }
  if (std::fetestexcept(FE_DIVBYZERO | FE_INVALID) != 0 || std::isnan(value)) {
    std::feclearexcept(FE_ALL_EXCEPT);
    RaiseFault(ErrorNumber::DivisionByZero);
  }
}

}  // namespace

std::string_view ErrorText(ErrorNumber number) {
  switch (number) {
    case ErrorNumber::OutOfData: return "Out of DATA";
    case ErrorNumber::IllegalFunctionCall: return "Illegal function call";
    case ErrorNumber::Overflow: return "Overflow";
    case ErrorNumber::DivisionByZero: return "Division by zero";
  }
  return "Unprintable error";
}

Single& Single::operator=(long double value) {
  ThrowPendingFault(value);
  const float stored = static_cast<float>(value);
  if (std::isinf(stored)) RaiseFault(ErrorNumber::Overflow);
  value_ = stored;
  // No fault is pending here (a pending one throws above, after clearing its flags), so
  // there is nothing to clear: clearing the flags costs more than the formula itself.
  return *this;
}

void RaiseFault(ErrorNumber number) { throw ArithmeticFault{number, g_place}; }

std::string_view CurrentStep() { return g_place; }

long double Square(long double x) { return x * x; }

float Shown(long double value) {
  Single shown;
  shown = value;
  return shown;
}

void AtStep(std::string_view place) { g_place.assign(place); }

void CheckFaults() { ThrowPendingFault(0.0L); }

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

}  // namespace kit
