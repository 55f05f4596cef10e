// A fixed sample of single-precision bit patterns that gathers where number displays go
// wrong: the ends of the range, subnormals, powers of ten and of two with their neighbours,
// the values on and next to every kind of rounding half, and a seeded random spread.
#ifndef TESTS_EXHAUSTIVE_SAMPLE_PATTERNS_H_
#define TESTS_EXHAUSTIVE_SAMPLE_PATTERNS_H_

#include <cstdint>
#include <vector>

/// The sample, sorted and without repeats, infinities and NaNs. `scale` (0 < scale ≤ 1)
/// thins the large families (halves, ties, random); the edges, the powers and the picture
/// field's exponent-form halves are always complete. Scale 1 gives about four million.
std::vector<std::uint32_t> SamplePatterns(double scale);

#endif  // TESTS_EXHAUSTIVE_SAMPLE_PATTERNS_H_
