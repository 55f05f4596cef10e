// The number syntax of the parameter file, shared by the amplitude dialogue.
//
// A real value is an optionally signed decimal number: digits with an optional decimal point,
// then optionally an exponent written as E or D (either case) with an optional sign and
// digits, or as a sign and digits right after the mantissa ("1.5-3" is 1.5E-3). A whole value
// is an optionally signed run of decimal digits.
#ifndef MWMULT_REAL_SYNTAX_H_
#define MWMULT_REAL_SYNTAX_H_

#include <cstddef>
#include <string_view>

namespace mwmult {

/// Longest value text the reader takes.
inline constexpr std::size_t kLongestValue = 100;

/// What became of a value text.
enum class ValueVerdict {
  Valid,       ///< the number was read
  NotANumber,  ///< the text breaks the syntax (or is longer than kLongestValue)
  OutOfRange,  ///< the number does not fit the value's type
};

/// Reads a real value into a single; numbers beyond the largest single, and non-zero numbers
/// that would come out as zero, are out of range.
ValueVerdict ParseReal(std::string_view text, float* value);

/// Reads a whole value into a signed 32-bit integer.
ValueVerdict ParseWhole(std::string_view text, int* value);

}  // namespace mwmult

#endif  // MWMULT_REAL_SYNTAX_H_
