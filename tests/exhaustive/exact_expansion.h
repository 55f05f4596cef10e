// The exact decimal value of a single-precision bit pattern, worked out with big integers.
//
// A finite single is m × 2^k with an integer m below 2^24. For k ≥ 0 that is the integer
// m × 2^k; for k < 0 it is m / 2^-k = (m × 5^-k) / 10^-k, an integer followed by a decimal
// point shift. Both integers are built limb by limb (base 10^9), so no floating-point
// conversion or formatting routine takes part in the result.
#ifndef TESTS_EXHAUSTIVE_EXACT_EXPANSION_H_
#define TESTS_EXHAUSTIVE_EXACT_EXPANSION_H_

#include <cstdint>
#include <string>

/// |x| = 0.DIGITS × 10^point exactly, with the sign of the pattern.
struct Expansion {
  bool negative = false;  ///< the sign bit of the pattern
  std::string digits;     ///< '1'..'9' first and last; empty when the value is zero
  int point = 0;          ///< position of the decimal point relative to the first digit
};

/// Whether the pattern is an infinity or a NaN (no decimal value).
bool IsInfOrNaN(std::uint32_t bits);

/// The exact decimal expansion of a finite single given by its bit pattern.
Expansion ExpandExactly(std::uint32_t bits);

#endif  // TESTS_EXHAUSTIVE_EXACT_EXPANSION_H_
