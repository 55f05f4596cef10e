#include "console/decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

__extension__ typedef unsigned __int128 Uint128;  // g++ and clang; not in ISO C++

/// Removes trailing zeros; a number without digits is zero.
void Trim(DecimalDigits* d) {
  while (!d->digits.empty() && d->digits.back() == '0') d->digits.pop_back();
  if (d->digits.empty()) d->exponent = 0;
}

/// Whether the digits from `from` on make the kept part go up by one.
bool RoundsUp(const std::string& digits, std::size_t from, Tie tie) {
  if (from >= digits.size() || digits[from] < '5') return false;
  if (digits[from] > '5') return true;
  for (std::size_t i = from + 1; i < digits.size(); ++i) {
    if (digits[i] != '0') return true;
  }
  if (tie == Tie::AwayFromZero) return true;
  return from > 0 && (digits[from - 1] - '0') % 2 == 1;
}

/// Adds one unit in the last place of the digits; a carry out of the first digit raises
/// the exponent.
void Increment(DecimalDigits* d) {
  std::size_t i = d->digits.size();
  while (i > 0 && d->digits[i - 1] == '9') d->digits[--i] = '0';
  if (i == 0) {
    d->digits.insert(d->digits.begin(), '1');
    d->exponent += 1;
  } else {
    d->digits[i - 1] = static_cast<char>(d->digits[i - 1] + 1);
  }
}

/// At least as many significant decimal digits as the exact expansion of a finite,
/// non-zero single has: x = M·2^q with M odd has M·5^-q digits when q < 0, and is a whole
/// number of at most 39 digits otherwise.
int SignificantDigitsBound(float magnitude) {
  int exponent = 0;
  const float fraction = std::frexp(magnitude, &exponent);
  auto mantissa = static_cast<long>(std::ldexp(fraction, 24));
  int q = exponent - 24;
  while (mantissa % 2 == 0) mantissa /= 2, ++q;
  if (q >= 0) return 40;
  const int mantissa_digits = static_cast<int>(std::log10(static_cast<double>(mantissa))) + 1;
  return std::min(120, mantissa_digits + static_cast<int>(-q * 0.69897000433601886) + 2);
}

/// Appends the decimal digits of `chunk`, exactly `width` of them (leading zeros kept) or,
/// with width 0, as many as it has.
void AppendChunk(std::uint64_t chunk, int width, std::string* digits) {
  char text[20];
  int length = 0;
  do {
    text[length++] = static_cast<char>('0' + chunk % 10);
    chunk /= 10;
  } while (chunk != 0 || length < width);
  while (length > 0) digits->push_back(text[--length]);
}

/// The exact expansion by 128-bit integer arithmetic, for the singles whose M·2^q or
/// M·5^-q fits: every magnitude an engineering value usually has. False for the others.
bool ExactDecimalByIntegers(float magnitude, DecimalDigits* d) {
  int exponent = 0;
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(std::frexp(magnitude, &exponent), 24));
  int q = exponent - 24;
  while (mantissa % 2 == 0) mantissa /= 2, ++q;
  Uint128 value = mantissa;
  int decimals = 0;  // the value is value / 10^decimals
  if (q >= 0) {
    if (q > 100) return false;  // mantissa < 2^24: the product stays below 2^124
    value <<= q;
  } else {
    if (q < -44) return false;  // 5^44 · 2^24 < 2^127
    for (int i = 0; i < -q; ++i) value *= 5;
    decimals = -q;
  }
  constexpr std::uint64_t kChunk = 1000000000000000000ULL;  // 10^18
  const auto low = static_cast<std::uint64_t>(value % kChunk);
  const Uint128 rest = value / kChunk;
  const auto middle = static_cast<std::uint64_t>(rest % kChunk);
  const auto high = static_cast<std::uint64_t>(rest / kChunk);
  if (high != 0) {
    AppendChunk(high, 0, &d->digits);
    AppendChunk(middle, 18, &d->digits);
    AppendChunk(low, 18, &d->digits);
  } else if (middle != 0) {
    AppendChunk(middle, 0, &d->digits);
    AppendChunk(low, 18, &d->digits);
  } else {
    AppendChunk(low, 0, &d->digits);
  }
  d->exponent = static_cast<int>(d->digits.size()) - decimals;
  return true;
}

}  // namespace

DecimalDigits ExactDecimal(float x) {
  DecimalDigits d;
  d.negative = std::signbit(x);
  if (x == 0.0f) return d;
  if (ExactDecimalByIntegers(std::fabs(x), &d)) {
    Trim(&d);
    return d;
  }
  // glibc prints the exact binary value when asked for enough digits; asking for no more
  // than the value has keeps it fast (120 digits would cover every single).
  char text[160];
  std::snprintf(text, sizeof text, "%.*e", SignificantDigitsBound(std::fabs(x)) - 1,
                static_cast<double>(std::fabs(x)));
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.digits.push_back(*p);
  }
  d.exponent = std::atoi(p + 1) + 1;
  Trim(&d);
  return d;
}

DecimalDigits RoundSignificant(const DecimalDigits& d, int count, Tie tie) {
  if (count < 1 || d.digits.size() <= static_cast<std::size_t>(count)) return d;
  DecimalDigits r = d;
  r.digits.resize(static_cast<std::size_t>(count));
  if (RoundsUp(d.digits, static_cast<std::size_t>(count), tie)) Increment(&r);
  Trim(&r);
  return r;
}

DecimalDigits RoundDecimals(const DecimalDigits& d, int decimals, Tie tie) {
  if (d.digits.empty()) return d;
  const int keep = d.exponent + decimals;
  if (keep > 0) return RoundSignificant(d, keep, tie);
  DecimalDigits r;
  r.negative = d.negative;
  // Nothing is kept: the number is below one unit of the last decimal. It goes up to one unit
  // only when it is at least half of it (keep == 0 means 0.1 <= |x| / unit < 1).
  if (keep == 0) {
    std::string with_zero(1, '0');
    with_zero += d.digits;
    if (RoundsUp(with_zero, 1, tie)) {
      r.digits.push_back('1');
      r.exponent = 1 - decimals;
    }
  }
  return r;
}
