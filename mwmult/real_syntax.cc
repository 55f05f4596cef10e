/*
 * Checks number texts by hand before a library routine converts them, because strtof alone would
 * also take forms such as "inf", "0x10" or leading blanks. ParseReal first rewrites the text
 * through Normalized, then converts it and looks for overflow and underflow. ParseWhole checks the
 * text and converts it directly. Both write to the caller's value only when the verdict is Valid.
 */
#include "mwmult/real_syntax.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace mwmult {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '+' || c == '-'; }

/// Moves `at` past a run of digits; returns how many there were.
std::size_t SkipDigits(std::string_view text, std::size_t* at) {
  const std::size_t start = *at;
  while (*at < text.size() && IsDigit(text[*at])) ++*at;
  return *at - start;
}

/// Rewrites a real value in the form strtof reads ("1.5-3" becomes "1.5e-3"), or returns
/// an empty text when the syntax is broken.
std::string Normalized(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && IsSign(text[at])) ++at;
  std::size_t digits = SkipDigits(text, &at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    digits += SkipDigits(text, &at);
  }
  // The digits on both sides of the point are counted together, so "5." and ".5" pass while "."
  // and "+" fail.
  if (digits == 0) return {};
  std::string result(text.substr(0, at));
  if (at == text.size()) return result;
  const char marker = text[at];
  const bool letter = marker == 'E' || marker == 'e' || marker == 'D' || marker == 'd';
  // A sign right after the mantissa starts the exponent itself, so it is not skipped as a letter
  // is.
  if (!letter && !IsSign(marker)) return {};
  if (letter) ++at;
  const std::size_t exponent_start = at;
  if (at < text.size() && IsSign(text[at])) ++at;
  if (SkipDigits(text, &at) == 0 || at != text.size()) return {};
  // For "2D-9" the mantissa "2" and the exponent "-9" are joined to "2e-9".
  return result + "e" + std::string(text.substr(exponent_start));
}

/// Whether the mantissa of a normalized value has a digit other than zero.
bool NonZeroMantissa(const std::string& normalized) {
  // The scan stops at the exponent, whose digits say nothing about zero: "0E99" is a true zero.
  for (char c : normalized) {
    if (c == 'e') return false;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

}  // namespace

ValueVerdict ParseReal(std::string_view text, float* value) {
  if (text.size() > kLongestValue) return ValueVerdict::NotANumber;
  const std::string normalized = Normalized(text);
  if (normalized.empty()) return ValueVerdict::NotANumber;
  const float result = std::strtof(normalized.c_str(), nullptr);
  // A zero from "1E-50" is an underflow because the mantissa holds a 1, whereas "000.000" is
  // valid.
  if (std::isinf(result) || (result == 0.0f && NonZeroMantissa(normalized)))
    return ValueVerdict::OutOfRange;
  *value = result;
  return ValueVerdict::Valid;
}

ValueVerdict ParseWhole(std::string_view text, int* value) {
  if (text.size() > kLongestValue) return ValueVerdict::NotANumber;
  std::size_t at = 0;
  if (at < text.size() && IsSign(text[at])) ++at;
  if (SkipDigits(text, &at) == 0 || at != text.size()) return ValueVerdict::NotANumber;
  // from_chars takes a minus but not a plus. The digit check above ensures that text[0] exists.
  const std::string_view digits = text[0] == '+' ? text.substr(1) : text;
  std::int32_t result = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
  if (error == std::errc::result_out_of_range) return ValueVerdict::OutOfRange;
  if (error != std::errc() || end != digits.data() + digits.size()) return ValueVerdict::NotANumber;
  *value = result;
  return ValueVerdict::Valid;
}

}  // namespace mwmult
