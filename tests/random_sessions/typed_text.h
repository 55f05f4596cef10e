// The lines a person or a script may type at a prompt: numbers of every size and spelling,
// menu answers, malformed text, control bytes, very long lines. Random text never holds the
// letter "n" (in either case), so that "inf" and "nan" appear in a session only where a line
// is meant to be one of those words typed as a number.
#ifndef TESTS_RANDOM_SESSIONS_TYPED_TEXT_H_
#define TESTS_RANDOM_SESSIONS_TYPED_TEXT_H_

#include <string>

#include "tests/random_sessions/dice.h"

/// A menu or catalogue answer: mostly 0 to 20, also halves, negatives and 16-bit edges.
std::string MenuAnswer(Dice& dice);

/// A plausible quantity between 10^low and 10^high, spelled in one of the usual ways
/// ("2E9", "2000000000", "2.0e+09", "2D9", ".2E10"), sometimes negative.
std::string Quantity(Dice& dice, int low, int high);

/// `value` to `fewest` to 4 significant digits, spelled in one of the usual ways.
std::string Number(Dice& dice, double value, int fewest = 1);

/// A number at an edge: 0 and -0, the single-precision limits and just past them,
/// subnormals, 16- and 32-bit integer limits, halves.
std::string EdgeNumber(Dice& dice);

/// Any single-precision value (a random bit pattern), written with 1 to 12 digits.
std::string AnyFloat(Dice& dice);

/// A number too large or too small for a single, or with hundreds of digits.
std::string ExtremeNumber(Dice& dice);

/// Text that is not a number: words, "inf"/"nan" spellings, two numbers, stray signs,
/// hexadecimal forms, quotes, commas and slashes.
std::string Malformed(Dice& dice);

/// A line with control bytes in it: backspaces, DEL, escape sequences, NUL, CR, tabs.
std::string ControlLine(Dice& dice);

/// A long line: a few hundred to a few thousand characters, rarely over 64 KiB.
std::string LongLine(Dice& dice);

/// A line with Cyrillic letters (in the terminal's encoding) or raw high bytes.
std::string HighBytes(Dice& dice);

/// A random line of any of the kinds above, empty and blank lines included.
std::string AnyLine(Dice& dice);

/// Random letters, digits and punctuation without "n" and without control bytes.
std::string Letters(Dice& dice, std::size_t count);

#endif  // TESTS_RANDOM_SESSIONS_TYPED_TEXT_H_
