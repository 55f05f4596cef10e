// Formulas over stored single-precision quantities, with arithmetic faults caught.
//
// A stored quantity is a `Single`. Any arithmetic that involves a Single is carried out in
// long double (the 80-bit extended format), so a formula written over Singles, ints, floats
// and long doubles is evaluated in extended precision from the stored values, in the order
// it is written. Assigning such a value to a Single rounds it to single precision: that is
// the moment a named result is stored, and the moment its faults are checked.
//
// A division by zero or 0/0 is error 11, a square root (or other function) outside its
// domain error 5, a result too large for a single error 6: the store throws an
// ArithmeticFault carrying the error number and the step named by the last AtStep() call,
// and whoever called the calculation decides what to do with it (the dialogues show the
// fatal error display).
//
// double operands are refused at compile time: write a constant as 0.7f (the single of the
// decimal) or as a long double when it is meant to be more precise.
#ifndef CONSOLE_FORMULA_H_
#define CONSOLE_FORMULA_H_

#include <cmath>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace kit {

/// The run-time error numbers of the fatal error displays.
enum class ErrorNumber : int {
  OutOfData = 4,            ///< a READ past the last DATA item
  IllegalFunctionCall = 5,  ///< a function outside its domain, a menu number out of range
  Overflow = 6,             ///< a result beyond the single range
  DivisionByZero = 11,      ///< a zero divisor, or 0/0
};

/// The text an error display shows for an error number.
std::string_view ErrorText(ErrorNumber number);

/// An arithmetic fault of a formula, thrown by the store that found it.
struct ArithmeticFault {
  ErrorNumber number;  ///< what went wrong
  std::string step;    ///< the step code named by AtStep() when it happened
};

namespace formula_detail {

/// The state of the stores' fault checks on this thread.
struct Checks {
  bool deferred = false;          ///< between BeginDeferredChecks() and EndDeferredChecks()
  bool invalid_function = false;  ///< a function was called outside its domain
};

/// This thread's state of the checks (formula.cc); read by the stores, which are inline.
extern thread_local constinit Checks g_checks;

}  // namespace formula_detail

/// A stored single-precision quantity of a program's run state.
class Single {
 public:
  /// Zero, as every quantity starts.
  constexpr Single() = default;
  /// A quantity holding `value` (catalogue tables, entries).
  constexpr Single(float value) : value_(value) {}
  /// Stores a formula's value: rounds it to single; throws ArithmeticFault on a fault. Under
  /// deferred checks a finite single with no function called outside its domain is stored
  /// here at once (inline: the store is most of the time of a short formula); everything
  /// else takes the checked way.
  Single& operator=(long double value) {
    const float stored = static_cast<float>(value);
    const formula_detail::Checks& checks = formula_detail::g_checks;
    if (checks.deferred && !checks.invalid_function && std::isfinite(stored)) {
      value_ = stored;
      return *this;
    }
    return Store(value);
  }
  /// The stored value.
  constexpr operator float() const { return value_; }

 private:
  /// The store of `value` with its checks (see operator=).
  Single& Store(long double value);

  float value_ = 0.0f;
};

/// Operand types a formula may contain.
template <class T>
concept FormulaOperand = std::same_as<T, Single> || std::same_as<T, float> ||
    std::same_as<T, long double> || std::same_as<T, int>;

/// A formula operation with at least one Single among its operands.
template <class A, class B>
concept SingleOperation = FormulaOperand<A> && FormulaOperand<B> &&
    (std::same_as<A, Single> || std::same_as<B, Single>);

/// The extended-precision value of an operand.
template <FormulaOperand T>
constexpr long double Extended(T x) {
  if constexpr (std::same_as<T, Single>) {
    return static_cast<long double>(static_cast<float>(x));
  } else {
    return static_cast<long double>(x);
  }
}

/// a + b in extended precision.
template <class A, class B>
requires SingleOperation<A, B>
constexpr long double operator+(A a, B b) { return Extended(a) + Extended(b); }
/// a - b in extended precision.
template <class A, class B>
requires SingleOperation<A, B>
constexpr long double operator-(A a, B b) { return Extended(a) - Extended(b); }
/// a * b in extended precision.
template <class A, class B>
requires SingleOperation<A, B>
constexpr long double operator*(A a, B b) { return Extended(a) * Extended(b); }
/// a / b in extended precision (a zero divisor is caught when the result is stored).
template <class A, class B>
requires SingleOperation<A, B>
constexpr long double operator/(A a, B b) { return Extended(a) / Extended(b); }
/// -a in extended precision.
constexpr long double operator-(Single a) { return -Extended(a); }

/// Names the place of the formulas that follow, as the error display shows it.
void AtStep(std::string_view place);

/// Throws ArithmeticFault if a formula since the last store or check divided by zero or went
/// invalid; for tests that compare a formula instead of storing it.
void CheckFaults();

/// Forgets the floating-point faults raised so far (by input conversion, say).
void ClearFaults();

/// Throws ArithmeticFault with `number` at the step named by the last AtStep() call (under
/// deferred checks, FaultSuspected instead).
[[noreturn]] void RaiseFault(ErrorNumber number);

/// Thrown instead of a fault while the checks are deferred (see WithDeferredChecks).
struct FaultSuspected {};

/// Defers the stores' fault checks until EndDeferredChecks(): a store then only tests that its
/// single is finite and that no function was called outside its domain, and throws
/// FaultSuspected if either fails (RaiseFault throws it too).
void BeginDeferredChecks();

/// Stores check their faults again. True when no fault can have been found by a store since
/// BeginDeferredChecks(): the floating-point flags are sticky, so when neither a division by
/// zero nor an invalid operation is flagged now, none was at any store before.
bool EndDeferredChecks();

/// The outcome of `calculation`, a function that starts by clearing the faults (ClearFaults)
/// and returns everything it found, with its faults exactly as the checked stores find them,
/// but checked once: it runs with the checks deferred, and only when a fault may have
/// happened (or RaiseFault was called) is it run again with every store checked, which gives
/// the fault its step. Reading the flags waits for every floating-point operation before it,
/// which costs a calculation more than its formulas when done at every store.
template <class Calculation>
auto WithDeferredChecks(Calculation calculation) -> decltype(calculation()) {
  BeginDeferredChecks();
  try {
    auto outcome = calculation();
    if (EndDeferredChecks()) return outcome;
  } catch (const FaultSuspected&) {
    EndDeferredChecks();
  } catch (...) {
    EndDeferredChecks();
    throw;
  }
  return calculation();
}

/// The step named by the last AtStep() call.
std::string_view CurrentStep();

/// x² in extended precision.
long double Square(long double x);

/// A value computed only to be shown: rounded to single like a stored one, faults included.
float Shown(long double value);

/// The square root; a negative argument is an invalid function call (error 5).
long double Sqrt(long double x);
/// The sine of an angle in radians.
long double Sin(long double x);
/// The cosine of an angle in radians.
long double Cos(long double x);
/// The arc tangent, in radians.
long double Atan(long double x);
/// The natural logarithm; an argument of 0 or less is an invalid function call (error 5).
long double Log(long double x);
/// The exponential; a result too large for a single is caught when it is stored.
long double Exp(long double x);
/// The absolute value.
long double Abs(long double x);

}  // namespace kit

#endif  // CONSOLE_FORMULA_H_
