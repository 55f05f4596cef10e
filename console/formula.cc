#include "console/formula.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace kit {

// Per thread, as the floating-point flags are: a calculation per thread may run at once.
namespace formula_detail {

thread_local constinit Checks g_checks;

}  // namespace formula_detail

namespace {

using formula_detail::g_checks;

// The place named by the last AtStep(): held in place while short (every step names one, so
// this is set some dozens of times a calculation), else in g_long_place.
constexpr std::size_t kShortPlace = 30;
struct Place {
  char bytes[kShortPlace] = {'S', 'T', 'A', 'R', 'T'};
  std::uint8_t size = 5;
  bool long_place = false;
};
thread_local Place g_place;
thread_local std::string g_long_place;

/// The division-by-zero and invalid-operation flags raised so far (fetestexcept's answer for
/// them). On x86 they are read straight from the x87 status word and the SSE status register,
/// as the library does, without a call into it: a store tests them every time. The flags are
/// read after `value` has been computed (it is an operand of the read).
int PendingFlags(const long double& value) {
#if defined(__x86_64__) || defined(__i386__)
  unsigned short x87_status = 0;
  asm volatile("fnstsw %0" : "=am"(x87_status) : "m"(value));
  const unsigned int sse_status = __builtin_ia32_stmxcsr();
  return static_cast<int>((x87_status | sse_status) & (FE_DIVBYZERO | FE_INVALID));
#else
  static_cast<void>(value);
  return std::fetestexcept(FE_DIVBYZERO | FE_INVALID);
#endif
}

/// Throws the fault pending, if any: a function outside its domain first, then a division
/// by zero or an invalid operation (0/0, which the displays report as a division by zero).
void ThrowPendingFault(long double value) {
  if (g_checks.invalid_function) {
    g_checks.invalid_function = false;
    RaiseFault(ErrorNumber::IllegalFunctionCall);
  }
  if (PendingFlags(value) != 0 || std::isnan(value)) {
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

Single& Single::Store(long double value) {
  const float stored = static_cast<float>(value);
  if (g_checks.deferred) {
    // An infinite or NaN single follows from every fault but a flag raised on the way to a
    // finite result, which EndDeferredChecks finds.
    if (!std::isfinite(stored) || g_checks.invalid_function) throw FaultSuspected{};
    value_ = stored;
    return *this;
  }
  ThrowPendingFault(value);
  if (std::isinf(stored)) RaiseFault(ErrorNumber::Overflow);
  value_ = stored;
  // No fault is pending here (a pending one throws above, after clearing its flags), so
  // there is nothing to clear: clearing the flags costs more than the formula itself.
  return *this;
}

void RaiseFault(ErrorNumber number) {
  if (g_checks.deferred) throw FaultSuspected{};
  throw ArithmeticFault{number, std::string(CurrentStep())};
}

void BeginDeferredChecks() { g_checks.deferred = true; }

bool EndDeferredChecks() {
  g_checks.deferred = false;
  return !g_checks.invalid_function && PendingFlags(0.0L) == 0;
}

std::string_view CurrentStep() {
  if (g_place.long_place) return g_long_place;
  return {g_place.bytes, g_place.size};
}

long double Square(long double x) { return x * x; }

float Shown(long double value) {
  Single shown;
  shown = value;
  return shown;
}

void AtStep(std::string_view place) {
  g_place.long_place = place.size() > kShortPlace;
  if (g_place.long_place) {
    g_long_place.assign(place);
    return;
  }
  if (!place.empty()) std::memcpy(g_place.bytes, place.data(), place.size());
  g_place.size = static_cast<std::uint8_t>(place.size());
}

void CheckFaults() { ThrowPendingFault(0.0L); }

void ClearFaults() {
  g_checks.invalid_function = false;
  // Clearing the flags (fnstenv/fldenv) is slow, and almost always neither of the two that
  // count here is set: clear them only when one is.
  if (PendingFlags(0.0L) != 0) std::feclearexcept(FE_ALL_EXCEPT);
}

long double Sqrt(long double x) {
  if (x < 0.0L) {
    g_checks.invalid_function = true;
    return 0.0L;
  }
  return std::sqrt(x);
}

namespace {

/// The last results of a function of one argument, with the arguments they were computed for:
/// a calculation takes the sine and the cosine of the same angle many times, and the long
/// double argument reduction costs more than the rest of such a formula. A result is reused
/// only for the same argument: equal as a value and of the same sign (so +0 and -0 are
/// different arguments), which makes it the very value the function gives. The arguments are
/// compared as values, not as bytes, so the memory holds in every long double format (x87's
/// 80 bits in 16 bytes of storage, or a 128-bit one).
class LastResults {
 public:
  /// f(x), computed only when x is not one of the last arguments. A non-finite argument is
  /// never taken from the memory: the function raises its floating-point flags for it.
  template <class Function>
  long double Of(long double x, Function f) {
    if (!std::isfinite(x)) return f(x);
    for (const Entry& entry : entries_) {
      if (entry.known && SameArgument(entry.argument, x)) return entry.result;
    }
    Entry& entry = entries_[next_];
    next_ = (next_ + 1) % kEntries;
    entry = {true, x, f(x)};
    return entry.result;
  }

 private:
  static constexpr int kEntries = 2;  ///< a calculation's angles in use at a time (θ and ψ)
  struct Entry {
    bool known = false;
    long double argument = 0.0L;
    long double result = 0.0L;
  };
  /// Equal finite values of the same sign; a quiet comparison, so it raises no flag.
  static bool SameArgument(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
  }
  Entry entries_[kEntries];
  int next_ = 0;
};

thread_local LastResults g_sines;
thread_local LastResults g_cosines;

}  // namespace

long double Sin(long double x) {
  return g_sines.Of(x, [](long double a) { return std::sin(a); });
}

long double Cos(long double x) {
  return g_cosines.Of(x, [](long double a) { return std::cos(a); });
}

long double Atan(long double x) { return std::atan(x); }

long double Log(long double x) {
  if (x <= 0.0L) {
    g_checks.invalid_function = true;
    return 0.0L;
  }
  return std::log(x);
}

long double Exp(long double x) { return std::exp(x); }

long double Abs(long double x) { return std::fabs(x); }

}  // namespace kit
