// Numbers as text: the values typed on the command line and the values written in the rows.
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

/// Reads a decimal number ("4e8", "-0.5", "+12.6") into the nearest single; infinities, NaN
/// and numbers whose magnitude lies beyond the single range are refused.
ParsedSingle ParseSingle(std::string_view text);

/// Reads a whole number in decimal digits, with an optional sign; nothing when it is not one
/// or lies outside [min, max].
std::optional<long long> ParseWhole(std::string_view text, long long min, long long max);

/// The shortest decimal text that reads back to the same single (std::to_chars).
std::string SingleText(float value);

/// The reason of a NumberFault, as an error line shows it.
std::string_view NumberFaultText(NumberFault fault);

}  // namespace rfstage

#endif  // RFSTAGE_NUMBER_TEXT_H_
