#include "console/decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace kit {

namespace {

/// A non-negative integer in base-10^9 limbs, lowest first. The exact value of a single has
/// at most 112 digits (m × 5^149 for the smallest ones): 13 limbs.
struct Limbs {
  std::array<std::uint32_t, 13> limb;
  std::size_t size;
};

constexpr std::uint32_t kLimbBase = 1'000'000'000;

/// n × factor; a limb times a factor below 2^32, plus the carry, fits in 64 bits.
void MultiplyBy(Limbs& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < n.size; ++i) {
    const std::uint64_t step = std::uint64_t{n.limb[i]} * factor + carry;
    n.limb[i] = static_cast<std::uint32_t>(step % kLimbBase);
    carry = step / kLimbBase;
  }
  for (; carry != 0; carry /= kLimbBase) {
    n.limb[n.size++] = static_cast<std::uint32_t>(carry % kLimbBase);
  }
}

/// n × base^exponent for base 2 or 5, by the largest powers below 2^32 (2^31, 5^13).
void MultiplyByPower(Limbs& n, std::uint32_t base, int exponent) {
  const int step = base == 2 ? 31 : 13;
  std::uint32_t big = 1;
  for (int i = 0; i < step; ++i) big *= base;
  for (; exponent >= step; exponent -= step) MultiplyBy(n, big);
  std::uint32_t rest = 1;
  for (int i = 0; i < exponent; ++i) rest *= base;
  if (rest != 1) MultiplyBy(n, rest);
}

/// The decimal digits of n, without leading zeros (n is not zero).
std::string DigitsOf(const Limbs& n) {
  std::string text = std::to_string(n.limb[n.size - 1]);
  std::size_t at = text.size();
  text.resize(at + 9 * (n.size - 1));
  for (std::size_t i = n.size - 1; i-- > 0; at += 9) {
    std::uint32_t limb = n.limb[i];
    for (std::size_t j = 9; j-- > 0; limb /= 10) text[at + j] = static_cast<char>('0' + limb % 10);
  }
  return text;
}

/// Removes trailing zeros; a number without digits is zero.
void Trim(DecimalDigits* d) {
  d->digits.resize(d->digits.find_last_not_of('0') + 1);  // npos + 1 is 0: all zeros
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

}  // namespace

/// |x| = m × 2^k for a finite x ≠ 0, with the trailing zero bits of m moved into k.
Binary Decompose(float x) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t m = biased == 0 ? (bits & 0x7FFFFF) : ((bits & 0x7FFFFF) | 0x800000);
  const int k = biased == 0 ? -149 : biased - 150;
  const int zeros = std::countr_zero(m);
  return {m >> zeros, k + zeros};
}

DecimalDigits ExactDecimal(float x) {
  DecimalDigits d;
  d.negative = std::signbit(x);
  if (x == 0.0f) return d;
  // |x| = m × 2^k: the integer m × 2^k, or for k < 0 the integer m × 5^-k with the point -k
  // places further left. Trailing zero bits of m are dropped first: fewer factors of 5.
  const auto [m, k] = Decompose(x);
  Limbs n{{m}, 1};  // m < 2^24
  MultiplyByPower(n, k >= 0 ? 2 : 5, std::abs(k));
  d.digits = DigitsOf(n);
  d.exponent = static_cast<int>(d.digits.size()) + std::min(k, 0);
  Trim(&d);
  return d;
}

DecimalDigits RoundSignificant(const DecimalDigits& d, int count, Tie tie) {
  if (count < 1 || d.digits.size() <= static_cast<std::size_t>(count)) return d;
  DecimalDigits r{d.negative, d.digits.substr(0, static_cast<std::size_t>(count)), d.exponent};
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

}  // namespace kit
