// The vocabulary of a calculation run as a table of steps: the code of a step, the fault that
// ends a calculation at one, and the report values computed while the report is shown, each
// with its line and its code. Each program names its own places on the screen and report
// lines; the shape of a fault and the run of the report values are the same for all.
#ifndef CONSOLE_STEP_FAULT_H_
#define CONSOLE_STEP_FAULT_H_

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "console/formula.h"

namespace kit {

/// A step code such as "CB08", "ST22" or "RP07": two letters and the number of the step or
/// report line.
struct StepCode {
  std::array<char, 4> code{};  ///< the four characters
  /// The code as text.
  constexpr std::string_view view() const { return {code.data(), code.size()}; }
};

/// A step code from its four characters, such as Code("CB01").
constexpr StepCode Code(const char (&code)[5]) { return {{code[0], code[1], code[2], code[3]}}; }

/// An arithmetic fault of a calculation at a step, and where it belongs on the screen.
/// `Place` is the program's enum of places, with Calculation (in a step) and Report (at a
/// report line); `Line` the program's enum of report lines, with OutputPower.
template <class Place, class Line>
struct StepFault {
  ErrorNumber number = ErrorNumber::DivisionByZero;  ///< what went wrong
  StepCode step;                                     ///< the step or report line's code
  Place place = Place::Calculation;                  ///< where it belongs on the screen
  Line line = Line::OutputPower;                     ///< the report line, when place is Report
};

/// A value of a report computed while it is shown (not a stored quantity): its line, its
/// code, where it goes in the program's `Values` and its formula over the `Quantities`.
template <class Line, class Values, class Quantities>
struct ComputedValue {
  Line line;                                  ///< the report line that shows it
  StepCode code;                              ///< its step code, RPnn
  float Values::*value;                       ///< where the value goes
  long double (*formula)(const Quantities&);  ///< the expression shown
};

/// Computes the report values of `table` in order into `values`, each rounded to single as
/// the display gets it (kit::Shown) and named at AtStep first; the fault of one ends them
/// and is returned, at its line (Place::Report).
template <class Place, class Line, class Values, class Quantities>
std::optional<StepFault<Place, Line>> ComputeReportValues(
    std::span<const ComputedValue<Line, Values, Quantities>> table, const Quantities& q,
    Values* values) {
  for (const ComputedValue<Line, Values, Quantities>& computed : table) {
    AtStep(computed.code.view());
    try {
      values->*computed.value = Shown(computed.formula(q));
    } catch (const ArithmeticFault& fault) {
      return StepFault<Place, Line>{fault.number, computed.code, Place::Report, computed.line};
    }
  }
  return std::nullopt;
}

}  // namespace kit

#endif  // CONSOLE_STEP_FAULT_H_
