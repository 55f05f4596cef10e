// Roundings of single-precision numbers to a digit place, worked out in 128-bit integers.
//
// The same digits as rounding the exact expansion (console/decimal.h), without building it and
// without allocating; the exact expansion is taken only where 128 bits do not hold the numbers.
#ifndef CONSOLE_ROUNDED_DECIMAL_H_
#define CONSOLE_ROUNDED_DECIMAL_H_

#include <cstdint>

#include "console/decimal.h"

namespace kit {

/// A rounded magnitude held in place, without allocation: |x| = 0.DIGITS × 10^exponent.
struct RoundedDecimal {
  /// Room for every digit string here: the exact value of a single has at most 112
  /// significant digits (2^24 × 5^149 < 10^112), and a rounding never has more.
  static constexpr int kCapacity = 112;
  char digits[kCapacity];  ///< '0'..'9', no leading or trailing zeros; the first `count` used
  int count = 0;           ///< digits in use; 0 for zero
  int exponent = 0;        ///< as in DecimalDigits: 0.1 ≤ |x| / 10^exponent < 1; 0 for zero
};

/// |x| (finite) rounded to `count` significant digits (count ≥ 1): the digits of
/// RoundSignificant(ExactDecimal(x), count, tie).
RoundedDecimal RoundToSignificant(float x, int count, Tie tie);

/// |x| (finite) rounded to `decimals` digits after the point: the digits of
/// RoundDecimals(ExactDecimal(x), decimals, tie).
RoundedDecimal RoundToDecimals(float x, int decimals, Tie tie);

/// |x| (finite) rounded to 7 significant digits: RoundToSignificant(x, 7, tie), for the
/// common magnitudes in one product of 64-bit words and a digit conversion within a word.
RoundedDecimal RoundToSevenSignificant(float x, Tie tie);

/// A rounding to 7 significant digits held in a word: |x| = 0.DIGITS × 10^exponent.
struct SevenDigits {
  /// The digits as characters in memory order (the first in the lowest byte); the bytes from
  /// `count` on are '0'.
  std::uint64_t characters = 0;
  int count = 0;     ///< the digits without their trailing zeros, 1 to 7
  int exponent = 0;  ///< as in RoundedDecimal
};

/// RoundToSevenSignificant the short way, for the magnitudes it takes (normal singles from
/// about 10^-20 to 10^19); false (and *out untouched) for the others.
bool RoundToSevenSignificantWord(float x, Tie tie, SevenDigits* out);

/// A rounding to 16 significant digits held in two words: |x| = 0.DIGITS × 10^exponent.
struct SixteenDigits {
  /// The first eight digits as characters in memory order (the first in the lowest byte),
  /// then the last eight; the bytes from `count` on are '0'.
  std::uint64_t front = 0;
  std::uint64_t back = 0;  ///< see front
  int count = 0;           ///< the digits without their trailing zeros, 1 to 16
  int exponent = 0;        ///< as in RoundedDecimal
};

/// RoundToSixteenSignificant the short way, for the magnitudes it takes (normal singles from
/// about 10^-11 to 10^19); false (and *out untouched) for the others.
bool RoundToSixteenSignificantWords(float x, Tie tie, SixteenDigits* out);

/// |x| (finite) rounded to 16 significant digits: RoundToSignificant(x, 16, tie), the same way.
RoundedDecimal RoundToSixteenSignificant(float x, Tie tie);

/// The eight decimal digits of v < 10^8, zeros in front as needed, as the bytes of a word in
/// memory order (the first digit in the lowest byte), each digit's value 0..9 (not ASCII).
std::uint64_t EightDigitValues(std::uint32_t v);

/// RoundToSignificant in 128-bit integers alone; false (and *out untouched) where they do not
/// hold the numbers: counts above 18, and some of the smallest magnitudes (none for 7 digits;
/// for 16, some below 2^-96), which RoundToSignificant hands to the exact expansion.
bool RoundToSignificantShort(float x, int count, Tie tie, RoundedDecimal* out);

/// RoundToDecimals in 128-bit integers alone; false (and *out untouched) where they do not
/// hold the numbers (|x| × 10^decimals needs more than 128 bits, or its fraction does).
bool RoundToDecimalsShort(float x, int decimals, Tie tie, RoundedDecimal* out);

}  // namespace kit

#endif  // CONSOLE_ROUNDED_DECIMAL_H_
