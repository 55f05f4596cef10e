// Numbers as text: the values typed on the command line and the values written in the rows.
//
// A typed number is a plain decimal: one optional sign, digits with at most one decimal point
// (at least one digit: "5", "5.", ".5", "-0.5"), and an optional exponent, e or E with one
// optional sign and at least one digit ("4e8", "1E-3"). Everything else is refused: a second
// sign ("+-1", "-+1"), blanks, hexadecimal ("0x1p3"), "inf" and "nan", an exponent without
// digits ("1e").
#ifndef RFSTAGE_NUMBER_TEXT_H_
#define RFSTAGE_NUMBER_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

namespace rfstage {

/// Why a text is not a single.
enum class NumberFault {
  kNone,          ///< the text is a single
  kMalformed,     ///< not a decimal number
  kBeyondSingle,  ///< a number, but too large or too small (non-zero) for a single
};

/// A typed number read into a single, rounded once from the decimal; or why it cannot be.
struct ParsedSingle {
  float value = 0.0f;                      ///< the single, when `fault` is kNone
  NumberFault fault = NumberFault::kNone;  ///< what was wrong with the text
};

/// Reads a plain decimal number ("4e8", "-0.5", "+12.6") into the nearest single; numbers
/// whose magnitude lies beyond the single range are refused.
ParsedSingle ParseSingle(std::string_view text);

/// Why a text is not a whole number within a bound.
enum class WholeFault {
  kNone,       ///< the text is such a whole number
  kMalformed,  ///< not a plain decimal number
  kFraction,   ///< a number with a fraction ("2.5", "1e-3")
  kBeyond,     ///< a whole number, but of a larger magnitude than the bound
};

/// A typed number read as a whole number, or why it cannot be.
struct ParsedWhole {
  long long value = 0;                   ///< the number, when `fault` is kNone
  WholeFault fault = WholeFault::kNone;  ///< what was wrong with the text
};

/// Reads a plain decimal number that denotes a whole number of magnitude at most `bound`
/// ("3", "3.0", "2e1", "-1.5e1"). The digits decide, not a rounded value: "2.00000001" is a
/// fraction and "16777217" is 16777217.
ParsedWhole ParseWholeDecimal(std::string_view text, long long bound);

/// Reads a whole number in decimal digits, with one optional sign; nothing when it is not one
/// or lies outside [min, max].
std::optional<long long> ParseWhole(std::string_view text, long long min, long long max);

/// The shortest decimal text that reads back to the same single (std::to_chars).
std::string SingleText(float value);

/// The reason of a NumberFault, as an error line shows it.
std::string_view NumberFaultText(NumberFault fault);

}  // namespace rfstage

#endif  // RFSTAGE_NUMBER_TEXT_H_
