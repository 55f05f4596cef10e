/*
 * Gives the exact decimal digits of a single from its bit pattern, in integer arithmetic alone.
 * ExpandExactly reads the value as m × 2^k; for a negative k, 2^k = 5^-k / 10^-k, so the digits
 * are those of m × 5^-k and only the point moves. The powers come from tables built on first use
 * and only read afterwards.
 */
#include "tests/exhaustive/exact_expansion.h"

#include <array>
#include <vector>

namespace {

/// A non-negative big integer, least significant limb first, base 10^9.
using Limbs = std::vector<std::uint32_t>;

constexpr std::uint32_t kLimbBase = 1'000'000'000;
constexpr int kLargestPowerOfTwo = 104;   // 2^104 × (2^24 - 1) is the largest single
constexpr int kLargestPowerOfFive = 149;  // the smallest subnormal is 2^-149

/// n × factor, for a factor below 2^32.
Limbs Multiply(const Limbs& n, std::uint32_t factor) {
  Limbs product;
  product.reserve(n.size() + 2);
  std::uint64_t carry = 0;
  for (std::uint32_t limb : n) {
    const std::uint64_t step = static_cast<std::uint64_t>(limb) * factor + carry;
    product.push_back(static_cast<std::uint32_t>(step % kLimbBase));
    carry = step / kLimbBase;
  }
  // With a factor above 10^9 the carry can itself exceed a limb and take two, hence the two extra
  // places reserved.
  while (carry != 0) {
    product.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
    carry /= kLimbBase;
  }
  return product;
}

/// The powers base^0 ... base^count of a small base.
template <int count>
std::array<Limbs, count + 1> Powers(std::uint32_t base) {
  std::array<Limbs, count + 1> powers;
  powers[0] = Limbs{1};
  for (int i = 1; i <= count; ++i) powers[i] = Multiply(powers[i - 1], base);
  return powers;
}

const std::array<Limbs, kLargestPowerOfTwo + 1>& PowersOfTwo() {
  static const auto powers = Powers<kLargestPowerOfTwo>(2);
  return powers;
}

const std::array<Limbs, kLargestPowerOfFive + 1>& PowersOfFive() {
  static const auto powers = Powers<kLargestPowerOfFive>(5);
  return powers;
}

/// The decimal digits of a big integer, without leading zeros ("" for zero).
std::string DecimalText(const Limbs& n) {
  std::string text;
  for (std::size_t i = n.size(); i-- > 0;) {
    char group[9];
    std::uint32_t limb = n[i];
    // A limb gives all nine digits, since zeros inside the number count: 5 becomes 000000005.
    for (int j = 8; j >= 0; --j, limb /= 10) group[j] = static_cast<char>('0' + limb % 10);
    text.append(group, 9);
  }
  const std::size_t first = text.find_first_not_of('0');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

bool IsInfOrNaN(std::uint32_t bits) { return ((bits >> 23) & 0xFF) == 0xFF; }

Expansion ExpandExactly(std::uint32_t bits) {
  Expansion e;
  e.negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  const std::uint32_t m = biased == 0 ? fraction : (fraction | 0x800000);
  const int k = biased == 0 ? -149 : biased - 150;
  if (m == 0) return e;
  // For finite patterns k runs from -149 to 104; an exponent field of 255 would give 105, past the
  // table, so infinities and NaNs must be kept out beforehand.
  const Limbs n = k >= 0 ? Multiply(PowersOfTwo()[k], m) : Multiply(PowersOfFive()[-k], m);
  e.digits = DecimalText(n);
  // Set before the trailing zeros go, as they still hold places: 0.5 has k = -24 and 24 digits, so
  // the point is 0 and the digits shrink to "5".
  e.point = static_cast<int>(e.digits.size()) + (k < 0 ? k : 0);
  while (e.digits.back() == '0') e.digits.pop_back();
  return e;
}
