// The number displays written out once more, straight from their rules, over the exact
// expansion of exact_expansion.h: the yardstick the kit's displays are checked against.
#ifndef TESTS_EXHAUSTIVE_REFERENCE_DISPLAYS_H_
#define TESTS_EXHAUSTIVE_REFERENCE_DISPLAYS_H_

#include <cstdint>
#include <string>

/// The microwave free display: 7 significant digits, halves away from zero.
std::string ReferenceMicrowave(std::uint32_t bits);

/// The HF display: whole numbers below 10^16 in full, others to 16 digits, halves to even.
std::string ReferenceHighFrequency(std::uint32_t bits);

/// The picture field "##.#".
std::string ReferenceFixedField(std::uint32_t bits);

/// The picture field "##.#^^^^".
std::string ReferenceExponentField(std::uint32_t bits);

/// The decimal text of the value a display stands for once it is rounded: the expansion of
/// the pattern rounded to `significant` digits (halves away from zero), e.g. "-1.234568E+7".
std::string RoundedDecimalText(std::uint32_t bits, int significant);

/// The same, rounded to `decimals` digits after the point (halves away from zero).
std::string RoundedToDecimalsText(std::uint32_t bits, int decimals);

#endif  // TESTS_EXHAUSTIVE_REFERENCE_DISPLAYS_H_
