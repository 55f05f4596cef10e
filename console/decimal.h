// Exact decimal expansions of single-precision numbers and their rounding.
//
// Every number display of the programs rounds the exact decimal value of the stored single
// (not a shorter "shortest round-trip" form). This is the full expansion in big integers and
// the rounding of its digits; console/rounded_decimal.h works the common cases out at once in
// 128-bit integers and takes this way only where 128 bits do not hold the numbers.
#ifndef CONSOLE_DECIMAL_H_
#define CONSOLE_DECIMAL_H_

#include <cstdint>
#include <string>

namespace kit {

/// A decimal number 0.DIGITS × 10^exponent with its sign.
struct DecimalDigits {
  bool negative = false;  ///< the sign of the number (false for +0 and for zero results)
  std::string digits;  ///< significant digits '0'..'9': no leading or trailing zeros; empty for 0
  int exponent = 0;    ///< |x| = 0.d1d2d3... × 10^exponent, so 0.1 ≤ |x| / 10^exponent < 1
};

/// How a digit string exactly halfway between two roundings is rounded.
enum class Tie {
  AwayFromZero,  ///< 0.5 goes to 1, 2.5 to 3
  ToEven,        ///< 0.5 goes to 0, 2.5 to 2
};

/// The exact decimal expansion of a finite single.
DecimalDigits ExactDecimal(float x);

/// `d` rounded to `count` significant digits (count ≥ 1); a carry raises the exponent.
DecimalDigits RoundSignificant(const DecimalDigits& d, int count, Tie tie);

/// `d` rounded to `decimals` digits after the decimal point (may be negative: to tens...).
DecimalDigits RoundDecimals(const DecimalDigits& d, int decimals, Tie tie);

/// A finite nonzero single's magnitude as m × 2^k.
struct Binary {
  std::uint32_t m;  ///< odd, below 2^24
  int k;            ///< −149 ≤ k ≤ 127
};

/// |x| = m × 2^k for a finite x ≠ 0, with the trailing zero bits of m moved into k.
Binary Decompose(float x);

}  // namespace kit

#endif  // CONSOLE_DECIMAL_H_
