/*
 * Formats numbers into fixed-width text fields. A float is expanded to its exact decimal digits,
 * rounded with ties away from zero, and laid out in fixed or exponent form according to its
 * magnitude before rounding.
 */
#include "mwmult/number_fields.h"

#include <cstdlib>

#include "console/decimal.h"

using kit::DecimalDigits;
using kit::ExactDecimal;
using kit::RoundDecimals;
using kit::RoundSignificant;
using kit::Tie;

namespace mwmult {

namespace {

/// The digit of `d` at the decimal place `place` (0 units, 1 tens, -1 tenths).
char DigitAt(const DecimalDigits& d, int place) {
  // The digits stand for 0.d1d2d3... times ten to the exponent. For 12.5 (digits 125, exponent 2)
  // place 0 gives index 1, the digit 2. Places outside the stored digits read as 0.
  const int index = d.exponent - 1 - place;
  if (index < 0 || index >= static_cast<int>(d.digits.size())) return '0';
  return d.digits[static_cast<std::size_t>(index)];
}

/// The integer digits (none below 1), the decimal point and `decimals` digits.
std::string FixedDigits(const DecimalDigits& d, int decimals) {
  std::string text;
  for (int place = d.exponent - 1; place >= 0; --place) text += DigitAt(d, place);
  text += '.';
  for (int place = -1; place >= -decimals; --place) text += DigitAt(d, place);
  return text;
}

/// "E", the exponent's sign and at least two digits.
std::string ExponentPart(int exponent) {
  std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < 2) digits.insert(0, "0");
  return (exponent < 0 ? "E-" : "E+") + digits;
}

/// Blanks before `text` up to `width` columns; asterisks when it is longer.
std::string RightJustified(const std::string& text, std::size_t width) {
  if (text.size() > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

std::string Sign(float x) { return x < 0.0f ? "-" : ""; }

// Decimals shrink as integer digits grow, keeping three digits in all: 12.5 has e = 2 and prints
// as "12.5". Four trailing blanks bring the 9 columns to the 13 of the exponent form.
std::string RealFixed(float x, const DecimalDigits& exact, int e) {
  const DecimalDigits rounded = RoundDecimals(exact, 3 - e, Tie::AwayFromZero);
  return RightJustified(Sign(x) + FixedDigits(rounded, 3 - e), 9) + "    ";
}

std::string RealExponent(float x, const DecimalDigits& exact) {
  DecimalDigits rounded = RoundSignificant(exact, 3, Tie::AwayFromZero);
  // Pads short digit strings, so 0.05 prints as ".500E-01".
  rounded.digits.resize(3, '0');
  return RightJustified(Sign(x) + "." + rounded.digits + ExponentPart(rounded.exponent), 13);
}

}  // namespace

std::string RealField(float x) {
  const DecimalDigits exact = ExactDecimal(x);
  const int e = exact.digits.empty() ? 0 : exact.exponent;
  // Covers zero and magnitudes from 0.1 up to, but not including, 1000.
  if (e >= 0 && e <= 3) return RealFixed(x, exact, e);
  return RealExponent(x, exact);
}

// Three columns hold -99 to 999; 1000 prints as "***".
std::string IntegerField(int n) { return RightJustified(std::to_string(n), 3); }

std::string DialogueField(float x) {
  const DecimalDigits exact = ExactDecimal(x);
  DecimalDigits rounded = RoundSignificant(exact, 7, Tie::AwayFromZero);
  // Seven integer digits, the point, six decimals and a minus sign fill exactly 15 columns.
  if (!exact.digits.empty() && exact.exponent >= 1 && exact.exponent <= 7) {
    return RightJustified(Sign(x) + FixedDigits(rounded, 6), 15);
  }
  rounded.digits.resize(7, '0');
  // The mantissa has one digit before the point, so the exponent drops by one: 0.5 gives
  // "5.000000E-01". Zero has no digits to shift and is left alone.
  const int exponent = rounded.exponent - (exact.digits.empty() ? 0 : 1);
  const std::string mantissa = rounded.digits.substr(0, 1) + "." + rounded.digits.substr(1);
  return RightJustified(Sign(x) + mantissa + ExponentPart(exponent), 15);
}

}  // namespace mwmult
