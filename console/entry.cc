#include "console/entry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace kit {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at;
}

std::size_t SkipDigits(std::string_view line, std::size_t at) {
  while (at < line.size() && IsDigit(line[at])) ++at;
  return at;
}

/// A decimal number at the start of a text, by its parts: [sign] digits [. digits]
/// [E|D [sign] digits]. The views point into the scanned text.
struct DecimalNumber {
  std::size_t length = 0;          ///< characters taken; 0 when there is no number
  bool exponent_complete = true;   ///< false when an exponent letter has no digits after it
                                   ///< (the number then ends before the letter)
  bool negative = false;           ///< a '-' sign stands first
  std::string_view integer;        ///< the digits before the point
  std::string_view fraction;       ///< the digits after the point
  bool exponent_negative = false;  ///< the exponent's sign is '-'
  std::string_view exponent;       ///< the exponent's digits; empty without an exponent
};

/// The decimal number at the start of `text`; its length is 0 when there is none.
DecimalNumber ScanDecimal(std::string_view text) {
  DecimalNumber number;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) number.negative = text[at++] == '-';
  std::size_t end = SkipDigits(text, at);
  number.integer = text.substr(at, end - at);
  if (end < text.size() && text[end] == '.') {
    const std::size_t fraction_end = SkipDigits(text, end + 1);
    number.fraction = text.substr(end + 1, fraction_end - end - 1);
    end = fraction_end;
  }
  if (number.integer.empty() && number.fraction.empty()) return DecimalNumber{};
  number.length = end;
  if (end < text.size() &&
      (text[end] == 'E' || text[end] == 'e' || text[end] == 'D' || text[end] == 'd')) {
    std::size_t at_exp = end + 1;
    bool minus = false;
    if (at_exp < text.size() && (text[at_exp] == '+' || text[at_exp] == '-')) {
      minus = text[at_exp++] == '-';
    }
    const std::size_t exp_end = SkipDigits(text, at_exp);
    if (exp_end == at_exp) {
      number.exponent_complete = false;
      return number;
    }
    number.exponent_negative = minus;
    number.exponent = text.substr(at_exp, exp_end - at_exp);
    number.length = exp_end;
  }
  return number;
}

// Converting a decimal number to the nearest single, without allocating.
//
// The value must be strtof's single for the number (D exponents read as E). glibc's strtof
// rounds the exact decimal value correctly in the current rounding mode, which the
// programs leave at its default: to nearest, ties to even. Here std::from_chars converts a
// short text of the same value in a stack buffer, DIGITS e EXPONENT, and gives that same single
// for the same exact value:
//
// libstdc++'s from_chars for float rounds the exact value correctly to nearest, ties to even
// (the standard asks less: one of the two nearest). What differs between the typed number
// and that text, and why the result is still strtof's:
// - A leading '+' and the D or d exponent letter, which from_chars does not take: the text
//   has no sign and an 'e'.
// - Leading zeros and the place of the point change the digits' layout, not the value.
// - Digits beyond the first kKeptDigits significant ones: when any of them is not 0 they
//   are replaced by one digit 1. The decision points of the rounding (the singles, the ties
//   between neighbours, 2^-150 and 2^128 - 2^103 where the rounding leaves the range) are
//   m × 2^k with m < 2^25 and k ≥ -150; m × 2^k = m × 5^-k / 10^-k has at most 113
//   significant digits. A value whose digits go on past the 120th lies strictly between two
//   neighbouring numbers of 120 significant digits, with no decision point between them,
//   and so does its replacement: both round alike. This bounds the buffer.
// - Out of the range: from_chars reports result_out_of_range where strtof returns an
//   infinity (the value rounds to 2^128 or more: Overflow) or a zero for a non-zero value
//   (it is at most 2^-150). A positive scale (below) tells the first from the second.
//   Denormal results come back from both alike (strtof sets ERANGE, which was never read).
// The sign is put back by negating the magnitude, which is exact; rounding to
// nearest is symmetric, RN(-x) = -RN(x), and a zero keeps its sign as strtof's does ("-0",
// "-1E-99"). Huge exponents are settled first: 0.DIGITS × 10^scale is at least 10^39, beyond
// the largest single, when scale > 39 (Overflow, as strtof's infinity was), and below
// 10^-46 < 2^-150, which rounds to zero, when scale < -45. The typed exponent is read
// saturating at 10^17, far beyond these and beyond any line's length, so no sum overflows.

constexpr std::size_t kKeptDigits = 120;
constexpr long long kScaleCap = 100'000'000'000'000'000LL;  // 10^17
constexpr long long kOverflowScale = 39;                    // 0.1 × 10^40 > the largest single
constexpr long long kZeroScale = -45;                       // 10^-46 < half the smallest denormal

/// A count of digits as a scale, saturated at kScaleCap.
long long SaturatedCount(std::size_t count) {
  return static_cast<long long>(std::min<std::size_t>(count, kScaleCap));
}

/// The single nearest to 0.DIGITS × 10^`scale`, the digits those of `integer`
/// and then `fraction` (the first not 0); false when it rounds beyond the largest single.
bool NearestByFromChars(std::string_view integer, std::string_view fraction, long long scale,
                        float* magnitude) {
  std::array<char, kKeptDigits + 1 + 8> text;  // digits, a sticky 1, "e-166"
  std::size_t kept = 0;
  bool dropped_non_zero = false;
  for (const std::string_view digits : {integer, fraction}) {
    const std::size_t taken = std::min(digits.size(), kKeptDigits - kept);
    std::copy_n(digits.begin(), taken, text.begin() + kept);
    kept += taken;
    dropped_non_zero =
        dropped_non_zero || digits.find_first_not_of('0', taken) != std::string_view::npos;
  }
  if (dropped_non_zero) text[kept++] = '1';
  char* end = text.data() + kept;
  *end++ = 'e';
  end = std::to_chars(end, text.data() + text.size(), scale - static_cast<long long>(kept)).ptr;
  if (std::from_chars(text.data(), end, *magnitude).ec == std::errc()) return true;
  // result_out_of_range, the only failure of a well-formed text.
  *magnitude = 0.0f;
  return scale <= 0;
}

/// 10^0 .. 10^10, each an exact single (10^k = 2^k × 5^k and 5^10 < 2^24).
constexpr std::array<float, 11> kExactPowersOfTen = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                     1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

/// The single nearest to 0.DIGITS × 10^`scale` (digits as for NearestByFromChars) the short
/// way, for most typed numbers: with the trailing zeros dropped, DIGITS = D of at most 7
/// digits, an exact single, and the value D × 10^k with |k| ≤ 10, 10^|k| an exact single too.
/// One single-precision multiplication or division of two exact singles rounds the exact
/// value once, to nearest, ties to even: strtof's single. False (nothing set) otherwise.
bool NearestByOneOperation(std::string_view integer, std::string_view fraction, long long scale,
                           float* magnitude) {
  constexpr std::size_t kExactDigits = 7;  // 10^7 < 2^24
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  if (fraction.empty()) {
    while (!integer.empty() && integer.back() == '0') integer.remove_suffix(1);
  }
  const std::size_t count = integer.size() + fraction.size();
  if (count > kExactDigits) return false;
  const long long k = scale - static_cast<long long>(count);
  const long long largest = static_cast<long long>(kExactPowersOfTen.size()) - 1;
  if (k > largest || k < -largest) return false;
  std::int32_t digits = 0;
  for (const std::string_view part : {integer, fraction}) {
    for (const char c : part) digits = digits * 10 + (c - '0');
  }
  const auto d = static_cast<float>(digits);  // exact: below 2^24
  const float power = kExactPowersOfTen[static_cast<std::size_t>(k < 0 ? -k : k)];
  *magnitude = k < 0 ? d / power : d * power;
  return true;
}

/// The nearest single to a scanned number, or Overflow.
NumberEntry ConvertDecimal(const DecimalNumber& number) {
  const float sign = number.negative ? -1.0f : 1.0f;
  // The significant digits: the integer's digits from the first non-zero one, then the
  // fraction's; `scale` places the point so that the value is 0.DIGITS × 10^scale.
  std::string_view integer = number.integer;
  std::string_view fraction = number.fraction;
  long long scale = 0;
  const std::size_t integer_lead = integer.find_first_not_of('0');
  if (integer_lead != std::string_view::npos) {
    integer.remove_prefix(integer_lead);
    scale = SaturatedCount(integer.size());
  } else {
    const std::size_t fraction_lead = fraction.find_first_not_of('0');
    if (fraction_lead == std::string_view::npos) return {NumberVerdict::Accepted, sign * 0.0f};
    integer = {};
    fraction.remove_prefix(fraction_lead);
    scale = -SaturatedCount(fraction_lead);
  }
  long long exponent = 0;
  for (const char c : number.exponent) {
    if (exponent < kScaleCap) exponent = exponent * 10 + (c - '0');
  }
  exponent = std::min(exponent, kScaleCap);
  scale += number.exponent_negative ? -exponent : exponent;
  if (scale > kOverflowScale) return {NumberVerdict::Overflow, 0.0f};
  if (scale < kZeroScale) return {NumberVerdict::Accepted, sign * 0.0f};

  float magnitude = 0.0f;
  if (NearestByOneOperation(integer, fraction, scale, &magnitude)) {
    return {NumberVerdict::Accepted, sign * magnitude};
  }
  if (!NearestByFromChars(integer, fraction, scale, &magnitude)) {
    return {NumberVerdict::Overflow, 0.0f};
  }
  return {NumberVerdict::Accepted, sign * magnitude};
}

/// An &H, &O, &Q or &B integer at the start of `text`; 0 without digits. The integer's
/// leading bits (57 to 60 of them once there are that many) are kept in a 64-bit integer, any
/// 1 among the bits after them as its lowest bit, at least 32 places below the rounding place
/// of a single; the conversion to float rounds that once to nearest, as it would the whole
/// integer, and scaling by the dropped bits' power of two is exact or overflows.
NumberEntry ConvertPrefixed(std::string_view text) {
  const char kind = static_cast<char>(text.size() > 1 ? text[1] & ~0x20 : 0);
  const int bits_per_digit = kind == 'H' ? 4 : kind == 'B' ? 1 : 3;
  const int base = 1 << bits_per_digit;
  constexpr int kKeptBits = 56;     // digits are shifted in while the kept bits fit in this many
  constexpr int kDroppedCap = 200;  // 2^56 × 2^200 overflows: more dropped bits change nothing
  std::uint64_t kept = 0;
  int dropped_bits = 0;
  bool dropped_one = false;
  for (std::size_t at = 2; at < text.size(); ++at) {
    const char c = text[at];
    const int digit = IsDigit(c)               ? c - '0'
                      : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                               : 99;
    if (digit >= base) break;
    if (kept >> kKeptBits == 0) {
      kept = kept << bits_per_digit | static_cast<std::uint64_t>(digit);
    } else {
      dropped_bits = std::min(dropped_bits + bits_per_digit, kDroppedCap);
      dropped_one = dropped_one || digit != 0;
    }
  }
  if (dropped_one) kept |= 1;
  const float value = std::ldexp(static_cast<float>(kept), dropped_bits);
  if (std::isinf(value)) return {NumberVerdict::Overflow, 0.0f};
  return {NumberVerdict::Accepted, value};
}

bool IsPrefixed(std::string_view text) {
  if (text.size() < 2 || text[0] != '&') return false;
  const char kind = static_cast<char>(text[1] & ~0x20);
  return kind == 'H' || kind == 'O' || kind == 'Q' || kind == 'B';
}

}  // namespace

NumberEntry ReadMicrowaveNumber(std::string_view line) {
  const std::size_t start = SkipBlanks(line, 0);
  if (start == line.size()) return {NumberVerdict::Accepted, 0.0f};
  const DecimalNumber number = ScanDecimal(line.substr(start));
  if (number.length == 0 || !number.exponent_complete) return {NumberVerdict::Refused, 0.0f};
  if (SkipBlanks(line, start + number.length) != line.size()) {
    return {NumberVerdict::Refused, 0.0f};
  }
  return ConvertDecimal(number);
}

NumberEntry ReadHighFrequencyNumber(std::string_view line) {
  const std::size_t start = SkipBlanks(line, 0);
  const std::string_view rest = line.substr(start);
  if (IsPrefixed(rest)) return ConvertPrefixed(rest);
  const DecimalNumber number = ScanDecimal(rest);
  if (number.length == 0) return {NumberVerdict::Accepted, 0.0f};
  return ConvertDecimal(number);
}

TextEntry ReadMicrowaveText(std::string_view line) {
  const std::size_t start = SkipBlanks(line, 0);
  if (start < line.size() && line[start] == '"') {
    const std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos) return {true, std::string(line.substr(start + 1))};
    if (SkipBlanks(line, close + 1) != line.size()) return {false, {}};
    return {true, std::string(line.substr(start + 1, close - start - 1))};
  }
  const std::size_t comma = line.find(',', start);
  if (comma != std::string_view::npos) return {false, {}};
  std::size_t end = line.size();
  while (end > start && IsBlank(line[end - 1])) --end;
  return {true, std::string(line.substr(start, end - start))};
}

TextEntry ReadHighFrequencyText(std::string_view line) {
  const std::size_t start = SkipBlanks(line, 0);
  if (start < line.size() && line[start] == '"') {
    const std::size_t close = line.find('"', start + 1);
    const std::size_t end = close == std::string_view::npos ? line.size() : close;
    return {true, std::string(line.substr(start + 1, end - start - 1))};
  }
  std::size_t end = std::min(line.find(',', start), line.size());
  while (end > start && IsBlank(line[end - 1])) --end;
  return {true, std::string(line.substr(start, end - start))};
}

}  // namespace kit
