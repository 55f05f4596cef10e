#include "console/rounded_decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "console/decimal.h"

namespace kit {

// A rounding of |x| = m × 2^k to a digit place is the integer part of |x| × 10^p for some p,
// and whether the dropped fraction is below, at or above one half. |x| × 10^p = m × 5^p ×
// 2^(k+p) is the exact quotient num / den of
//   num = m × 5^max(p,0) × 2^max(k+p,0),   den = 5^max(-p,0) × 2^max(-(k+p),0),
// so while num and den fit in 128 bits the integer division gives the whole part, and the
// remainder compared with den − remainder tells the fraction against one half exactly (an
// exact half is remainder == den − remainder; no sum that could overflow is formed). When den
// is a power of two the division is a shift.
//
// Which cases that takes: rounded to n significant digits, |x| × 10^p is below 10^(n+1), and
// for p > 0 (|x| < 10^n) num is that times 2^(−k−p). This stays below 2^128 for every single
// at n = 7 (the tightest, the largest subnormal with p = 45, takes all 128 bits); at n = 16
// for every single from 2^-96 (1.3 × 10^-29) on, and below that for some. For p < 0 (large
// magnitudes) num = m × 2^(k+p) < 2^128 and den is at most 5^38 × 2^(−k−p). Rounded to a
// number of decimals, whole numbers are exact digits of m × 2^k; other magnitudes are below
// 2^23, so num fits up to about 30 decimals. What does not fit, the exact expansion
// (console/decimal.h) takes.

namespace {

__extension__ typedef unsigned __int128 Wide;

/// The largest power of five below 2^128: 5^55 ≈ 2.8 × 10^38 (5^56 ≈ 1.4 × 10^39).
constexpr int kLargestFivePower = 55;

/// 5^0 .. 5^55.
constexpr std::array<Wide, kLargestFivePower + 1> kPowersOfFive = [] {
  std::array<Wide, kLargestFivePower + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
  return powers;
}();
static_assert(kPowersOfFive[kLargestFivePower] / 5 == kPowersOfFive[kLargestFivePower - 1] &&
                  kPowersOfFive[kLargestFivePower] > ~Wide{0} / 5,
              "5^55 fits in 128 bits and 5^56 does not");

/// 10^0 .. 10^19, the powers of ten below 2^64.
constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

/// The most significant digits the 128-bit rounding gives: the scaled whole part is below
/// 10^(count+1), which must stay below 2^64 (10^19 < 2^64 < 10^20).
constexpr int kShortSignificant = 18;

/// floor(log10(2^e)) as e × 78913 / 2^18 rounded down (78913 / 2^18 is log10(2) to 2^-18).
constexpr int FloorLog10OfPowerOfTwo(int e) { return (e * 78913) >> 18; }

/// Whether FloorLog10OfPowerOfTwo is exact over the binary exponents of the singles: for each
/// e, j = FloorLog10OfPowerOfTwo(e) has 10^j ≤ 2^e < 10^(j+1), checked in integers (the
/// factors 2^j of 10^j taken to the other side keep every number below 2^106).
constexpr bool FloorLog10IsExact() {
  for (int e = -149; e <= 127; ++e) {
    const int j = FloorLog10OfPowerOfTwo(e);
    if (e >= 0) {  // 5^j ≤ 2^(e-j) and 2^(e-j-1) < 5^(j+1)
      if (j < 0 || j > e || kPowersOfFive[j] > (Wide{1} << (e - j))) return false;
      if (e - j - 1 >= 0 && (Wide{1} << (e - j - 1)) >= kPowersOfFive[j + 1]) return false;
    } else {  // with E = -e, J = -j: 2^(E-J) ≤ 5^J and 5^(J-1) < 2^(E-J+1)
      const int big_e = -e, big_j = -j;
      if (big_j < 1 || big_j > big_e) return false;
      if ((Wide{1} << (big_e - big_j)) > kPowersOfFive[big_j]) return false;
      if (kPowersOfFive[big_j - 1] >= (Wide{1} << (big_e - big_j + 1))) return false;
    }
  }
  return true;
}
static_assert(FloorLog10IsExact(), "the decimal exponent estimate holds for every single");

/// The decimal exponent of |x| = m × 2^k, or one less: with 2^e ≤ |x| < 2^(e+1) and
/// j = floor(log10(2^e)), 10^j ≤ |x| < 2 × 10^(j+1) < 10^(j+2), so the exponent E of
/// 0.1 ≤ |x| / 10^E < 1 is j + 1 or j + 2. The caller settles it by one comparison.
int DecimalExponentEstimate(Binary b) {
  const int e = b.k + static_cast<int>(std::bit_width(b.m)) - 1;
  return FloorLog10OfPowerOfTwo(e) + 1;
}

/// Where the dropped fraction f (0 ≤ f < 1) of a scaled magnitude lies against one half.
enum class Fraction { Zero, BelowHalf, Half, AboveHalf };

/// The fraction rest / unit (rest < unit), exactly: rest against unit − rest.
Fraction FractionOf(Wide rest, Wide unit) {
  if (rest == 0) return Fraction::Zero;
  const Wide other = unit - rest;
  if (rest < other) return Fraction::BelowHalf;
  return rest == other ? Fraction::Half : Fraction::AboveHalf;
}

/// A magnitude times 10^p: its whole part and its fraction against one half.
struct Scaled {
  Wide whole;
  Fraction fraction;
};

/// Whether v << shift stays below 2^128.
bool ShiftFits(Wide v, int shift) {
  return shift < 128 && (shift == 0 || (v >> (128 - shift)) == 0);
}

/// v / 2^shift (v > 0, shift ≥ 0). From 2^128 on the whole part is 0 and the half unit is
/// at least 2^127, so only shift == 128 needs a comparison.
Scaled ShiftDown(Wide v, int shift) {
  if (shift == 0) return {v, Fraction::Zero};
  if (shift >= 128) {
    const Wide half = Wide{1} << 127;
    if (shift > 128 || v < half) return {0, Fraction::BelowHalf};
    return {0, v == half ? Fraction::Half : Fraction::AboveHalf};
  }
  const Wide unit = Wide{1} << shift;
  return {v >> shift, FractionOf(v & (unit - 1), unit)};
}

/// num / den (den > 0), in 64-bit arithmetic when both fit there.
Scaled Divide(Wide num, Wide den) {
  if ((num >> 64) == 0 && (den >> 64) == 0) {
    const auto n = static_cast<std::uint64_t>(num);
    const auto d = static_cast<std::uint64_t>(den);
    return {n / d, FractionOf(n % d, d)};
  }
  return {num / den, FractionOf(num % den, den)};
}

/// |x| × 10^p = num / den as described above. false when num, or a den with a factor 5,
/// does not fit in 128 bits (a den that is a power of two is taken by a shift of any length).
bool Scale(Binary b, int p, Scaled* out) {
  if (p > kLargestFivePower || -p > kLargestFivePower) return false;
  const int twos = b.k + p;
  Wide num = b.m;
  Wide den = 1;
  if (p >= 0) {
    if (__builtin_mul_overflow(num, kPowersOfFive[static_cast<std::size_t>(p)], &num)) {
      return false;
    }
  } else {
    den = kPowersOfFive[static_cast<std::size_t>(-p)];
  }
  if (twos >= 0) {
    if (!ShiftFits(num, twos)) return false;
    num <<= twos;
  } else if (den == 1) {
    *out = ShiftDown(num, -twos);
    return true;
  } else {
    if (!ShiftFits(den, -twos)) return false;
    den <<= -twos;
  }
  *out = den == 1 ? Scaled{num, Fraction::Zero} : Divide(num, den);
  return true;
}

/// Whether a whole part goes up by one for its fraction under the tie rule.
bool RoundsUp(Fraction fraction, bool odd, Tie tie) {
  if (fraction == Fraction::AboveHalf) return true;
  return fraction == Fraction::Half && (tie == Tie::AwayFromZero || odd);
}

/// Divides a scaled magnitude by ten: the dropped digit d and the old fraction f make the new
/// fraction (d + f) / 10, which is below one half for d ≤ 4 (f < 1), one half for d = 5 and
/// f = 0, above it for d = 5 and f > 0 or d ≥ 6, and zero for d = 0 and f = 0.
void DropLastDigit(std::uint64_t* whole, Fraction* fraction) {
  const std::uint64_t digit = *whole % 10;
  *whole /= 10;
  if (digit == 0 && *fraction == Fraction::Zero) return;
  if (digit < 5) {
    *fraction = Fraction::BelowHalf;
  } else if (digit == 5) {
    *fraction = *fraction == Fraction::Zero ? Fraction::Half : Fraction::AboveHalf;
  } else {
    *fraction = Fraction::AboveHalf;
  }
}

/// The number of decimal digits of v ≥ 1.
int DigitCount(std::uint64_t v) {
  const int guess = (static_cast<int>(std::bit_width(v)) * 1233) >> 12;  // 1233 / 2^12 ≈ log10 2
  return guess + (v >= kPowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

/// "00", "01", ... "99".
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

/// Writes v < 10^count (1 ≤ count ≤ 4) as `count` digits at out, zeros in front as needed.
void WriteFewDigits(std::uint32_t v, int count, char* out) {
  switch (count) {
    case 4:
      std::memcpy(out, &kDigitPairs[2 * (v / 100)], 2);
      std::memcpy(out + 2, &kDigitPairs[2 * (v % 100)], 2);
      return;
    case 3:
      out[0] = static_cast<char>('0' + v / 100);
      std::memcpy(out + 1, &kDigitPairs[2 * (v % 100)], 2);
      return;
    case 2: std::memcpy(out, &kDigitPairs[2 * v], 2); return;
    default: out[0] = static_cast<char>('0' + v); return;
  }
}

/// Writes v < 10^count (1 ≤ count ≤ 8) as `count` digits at out, zeros in front as needed:
/// the last four and the ones before them from one division, each group on its own.
void WriteShortDigits(std::uint32_t v, int count, char* out) {
  if (count <= 4) {
    WriteFewDigits(v, count, out);
    return;
  }
  const std::uint32_t front = v / 10000;
  WriteFewDigits(front, count - 4, out);
  WriteFewDigits(v - front * 10000, 4, out + count - 4);
}

/// Writes the last `count` decimal digits of v at out[0..count), zeros in front as needed.
/// Up to 16 digits (the 7 of a single's display and the 16 of its extended one, v below
/// 10^count) the digits are split in groups of eight and four, whose divisions do not wait for
/// one another; more go two at a time.
void WriteDigits(std::uint64_t v, int count, char* out) {
  constexpr std::uint64_t kEight = 100000000;
  if (count >= 1 && count <= 16 && v < kPowersOfTen[static_cast<std::size_t>(count)]) {
    if (count <= 8) {
      WriteShortDigits(static_cast<std::uint32_t>(v), count, out);
      return;
    }
    const std::uint64_t front = v / kEight;
    WriteShortDigits(static_cast<std::uint32_t>(front), count - 8, out);
    WriteShortDigits(static_cast<std::uint32_t>(v - front * kEight), 8, out + count - 8);
    return;
  }
  char* at = out + count;
  for (; at - out >= 2; v /= 100) {
    at -= 2;
    std::memcpy(at, &kDigitPairs[2 * (v % 100)], 2);
  }
  if (at > out) *--at = static_cast<char>('0' + v % 10);
}

/// Writes the decimal digits of v ≥ 1 at out; returns their count (at most 39).
int WriteWideDigits(Wide v, char* out) {
  if ((v >> 64) == 0) {
    const auto narrow = static_cast<std::uint64_t>(v);
    const int count = DigitCount(narrow);
    WriteDigits(narrow, count, out);
    return count;
  }
  const Wide unit = kPowersOfTen[19];
  const int count = WriteWideDigits(v / unit, out);
  WriteDigits(static_cast<std::uint64_t>(v % unit), 19, out + count);
  return count + 19;
}

/// Sets the digits written at out->digits[0..count) to stand for 0.DIGITS × 10^exponent,
/// without their trailing zeros.
void Settle(int count, int exponent, RoundedDecimal* out) {
  while (count > 0 && out->digits[count - 1] == '0') --count;
  out->count = count;
  out->exponent = count == 0 ? 0 : exponent;
}

/// out set to zero.
void SetZero(RoundedDecimal* out) {
  out->count = 0;
  out->exponent = 0;
}

/// A rounding of the exact expansion, copied in place (its digits fit: see kCapacity).
RoundedDecimal Store(const DecimalDigits& d) {
  RoundedDecimal r;
  r.count = static_cast<int>(std::min(d.digits.size(), std::size_t{RoundedDecimal::kCapacity}));
  std::memcpy(r.digits, d.digits.data(), static_cast<std::size_t>(r.count));
  r.exponent = d.exponent;
  return r;
}

// The roundings to 7 and 16 digits of the displays take the common magnitudes a shorter way.
// A normal single is m × 2^q with m = 2^23 + its fraction bits and q = biased exponent − 150;
// its binade fixes the estimate of the decimal exponent. For 0 ≤ p ≤ 27 (5^p below 2^63:
// magnitudes from about 10^-20 to 10^16 for 7 digits, 10^-11 to 10^16 for 16) the scaled
// magnitude m × 5^p × 2^(q+p) is one product of two words shifted, its fraction the bits shifted
// out against their half; for p < 0 (from 10^7, or 10^16, on) it is a quotient of words while
// m × 2^q and 10^−p × 2^−q fit in a word. The digits of the rounded whole part come out of a
// word-wide conversion (EightDigitValues), its trailing zeros counted at once. What this does
// not take (subnormals, the largest and smallest magnitudes) goes the general way.

/// The largest power of five below 2^63: 5^27 ≈ 7.5 × 10^18.
constexpr int kWordFivePower = 27;
static_assert(kPowersOfFive[kWordFivePower] < (Wide{1} << 63) &&
                  kPowersOfFive[kWordFivePower + 1] >= (Wide{1} << 63),
              "5^27 is the largest power of five below 2^63");
static_assert(std::endian::native == std::endian::little,
              "the digit words are laid out with their first digit in the lowest byte");

/// '0' in every byte of a word.
constexpr std::uint64_t kZeroCharacters = 0x3030303030303030;

/// The fraction rest / 2^shift (0 < shift < 128, rest < 2^shift) against one half.
Fraction FractionOfShift(Wide rest, int shift) {
  if (rest == 0) return Fraction::Zero;
  const Wide half = Wide{1} << (shift - 1);
  if (rest < half) return Fraction::BelowHalf;
  return rest == half ? Fraction::Half : Fraction::AboveHalf;
}

/// m × 2^q × 10^p (m < 2^24) as a whole part in a word and its fraction, where the words hold
/// the numbers (see above); false elsewhere. The caller's p keeps the result below 10^17.
bool ScaleSingle(std::uint32_t m, int q, int p, std::uint64_t* whole, Fraction* fraction) {
  if (p >= 0) {
    if (p > kWordFivePower) return false;
    // Below 2^24 × 5^27 < 2^87.
    const Wide product =
        Wide{m} * static_cast<std::uint64_t>(kPowersOfFive[static_cast<std::size_t>(p)]);
    const int twos = q + p;
    if (twos >= 0) {
      if (twos >= 64) return false;
      *whole = static_cast<std::uint64_t>(product << twos);
      *fraction = Fraction::Zero;
      return true;
    }
    if (-twos >= 128) return false;
    *whole = static_cast<std::uint64_t>(product >> -twos);
    *fraction = FractionOfShift(product & ((Wide{1} << -twos) - 1), -twos);
    return true;
  }
  if (-p >= static_cast<int>(kPowersOfTen.size())) return false;
  std::uint64_t num = m;
  std::uint64_t den = kPowersOfTen[static_cast<std::size_t>(-p)];
  if (q >= 0) {
    if (q > 40) return false;  // m × 2^q below 2^64
    num <<= q;
  } else {
    if (-q >= 64 || (den >> (64 + q)) != 0) return false;
    den <<= -q;
  }
  *whole = num / den;
  *fraction = FractionOf(num % den, den);
  return true;
}

/// The 16 digits of 10^15 ≤ v < 10^16 as characters in two words, and their count without
/// the trailing zeros.
void SetSixteenCharacters(std::uint64_t v, SixteenDigits* out) {
  constexpr std::uint64_t kEight = 100000000;
  const std::uint64_t front = v / kEight;
  const std::uint64_t high = EightDigitValues(static_cast<std::uint32_t>(front));
  const std::uint64_t low = EightDigitValues(static_cast<std::uint32_t>(v - front * kEight));
  out->count = low != 0 ? 16 - std::countl_zero(low) / 8 : 8 - std::countl_zero(high) / 8;
  out->front = high + kZeroCharacters;
  out->back = low + kZeroCharacters;
}

/// The scaled and rounded whole part of |x| for kCount = 7 or 16 digits the short way, in
/// [10^(kCount-1), 10^kCount), and the decimal exponent; false where it does not go.
template <int kCount>
bool RoundSingleWhole(float x, Tie tie, std::uint64_t* rounded, int* decimal_exponent) {
  const auto bits = std::bit_cast<std::uint32_t>(x);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  if (biased == 0 || biased == 0xFF) return false;  // zero and the subnormals go the long way
  const std::uint32_t m = (bits & 0x7FFFFF) | 0x800000;
  const int q = biased - 150;
  int exponent = FloorLog10OfPowerOfTwo(biased - 127) + 1;  // as DecimalExponentEstimate
  std::uint64_t whole = 0;
  Fraction fraction = Fraction::Zero;
  if (!ScaleSingle(m, q, kCount - exponent, &whole, &fraction)) return false;
  constexpr std::uint64_t kLimit = kPowersOfTen[static_cast<std::size_t>(kCount)];
  if (whole >= kLimit) {
    DropLastDigit(&whole, &fraction);
    ++exponent;
  }
  if (RoundsUp(fraction, whole % 2 == 1, tie)) ++whole;
  if (whole == kLimit) {
    whole /= 10;
    ++exponent;
  }
  *rounded = whole;
  *decimal_exponent = exponent;
  return true;
}

/// The 7 digits of 10^6 ≤ v < 10^7 as characters in a word, the last byte '0', and their
/// count without the trailing zeros.
std::uint64_t SevenCharacters(std::uint64_t v, int* count) {
  const std::uint64_t digits = EightDigitValues(static_cast<std::uint32_t>(v)) >> 8;
  // The word's last byte is empty, and its first digit is not zero.
  *count = 7 - (std::countl_zero(digits) / 8 - 1);
  return digits + kZeroCharacters;
}

}  // namespace

bool RoundToSignificantShort(float x, int count, Tie tie, RoundedDecimal* out) {
  if (count < 1 || count > kShortSignificant) return false;
  if (x == 0.0f) {
    SetZero(out);
    return true;
  }
  const Binary b = Decompose(x);
  int exponent = DecimalExponentEstimate(b);
  Scaled scaled;
  if (!Scale(b, count - exponent, &scaled)) return false;
  // |x| × 10^(count − estimate) lies in [10^(count−1), 10^(count+1)): below 2^64.
  auto whole = static_cast<std::uint64_t>(scaled.whole);
  Fraction fraction = scaled.fraction;
  const std::uint64_t limit = kPowersOfTen[static_cast<std::size_t>(count)];
  if (whole >= limit) {  // |x| ≥ 10^estimate: the exponent is one more, one digit less kept
    DropLastDigit(&whole, &fraction);
    ++exponent;
  }
  if (RoundsUp(fraction, whole % 2 == 1, tie)) ++whole;
  if (whole == limit) {  // 9.99...95 and above: the carry makes a new power of ten
    whole /= 10;
    ++exponent;
  }
  WriteDigits(whole, count, out->digits);
  Settle(count, exponent, out);
  return true;
}

bool RoundToDecimalsShort(float x, int decimals, Tie tie, RoundedDecimal* out) {
  if (x == 0.0f) {
    SetZero(out);
    return true;
  }
  const Binary b = Decompose(x);
  // |x| < 10^(estimate+1) ≤ 10^(−decimals−1), a tenth of the last decimal's unit: zero.
  if (DecimalExponentEstimate(b) + 1 + decimals < 0) {
    SetZero(out);
    return true;
  }
  if (b.k >= 0 && decimals >= 0) {  // a whole number, below 2^128: its digits, exactly
    const int count = WriteWideDigits(Wide{b.m} << b.k, out->digits);
    Settle(count, count, out);
    return true;
  }
  Scaled scaled;
  if (!Scale(b, decimals, &scaled)) return false;
  // The whole part is below 2^127 whenever there is a fraction, so one more unit fits.
  const Wide whole =
      scaled.whole + (RoundsUp(scaled.fraction, (scaled.whole & 1) != 0, tie) ? 1 : 0);
  if (whole == 0) {
    SetZero(out);
    return true;
  }
  const int count = WriteWideDigits(whole, out->digits);
  Settle(count, count - decimals, out);
  return true;
}

RoundedDecimal RoundToSignificant(float x, int count, Tie tie) {
  RoundedDecimal r;
  if (!RoundToSignificantShort(x, count, tie, &r)) {
    r = Store(RoundSignificant(ExactDecimal(x), count, tie));
  }
  return r;
}

RoundedDecimal RoundToDecimals(float x, int decimals, Tie tie) {
  RoundedDecimal r;
  if (!RoundToDecimalsShort(x, decimals, tie, &r)) {
    r = Store(RoundDecimals(ExactDecimal(x), decimals, tie));
  }
  return r;
}

std::uint64_t EightDigitValues(std::uint32_t v) {
  // v = front × 10^4 + back; the two halves in the low and high half of a word, each split
  // into hundreds (v / 100 as v × 10486 / 2^20, exact below 10^4) and the rest, then each of
  // the four into tens (v × 103 / 2^10, exact below 100) and units: a digit in every byte.
  const std::uint64_t front = v / 10000;
  const std::uint64_t halves = front | ((v - front * 10000) << 32);
  const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007F;
  const std::uint64_t quarters = hundreds | ((halves - 100 * hundreds) << 16);
  const std::uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000F;
  return tens | ((quarters - 10 * tens) << 8);
}

bool RoundToSevenSignificantWord(float x, Tie tie, SevenDigits* out) {
  std::uint64_t whole = 0;
  int exponent = 0;
  if (!RoundSingleWhole<7>(x, tie, &whole, &exponent)) return false;
  out->characters = SevenCharacters(whole, &out->count);
  out->exponent = exponent;
  return true;
}

RoundedDecimal RoundToSevenSignificant(float x, Tie tie) {
  RoundedDecimal r;
  SevenDigits word;
  if (!RoundToSevenSignificantWord(x, tie, &word)) return RoundToSignificant(x, 7, tie);
  std::memcpy(r.digits, &word.characters, sizeof word.characters);
  r.count = word.count;
  r.exponent = word.exponent;
  return r;
}

bool RoundToSixteenSignificantWords(float x, Tie tie, SixteenDigits* out) {
  std::uint64_t whole = 0;
  int exponent = 0;
  if (!RoundSingleWhole<16>(x, tie, &whole, &exponent)) return false;
  SetSixteenCharacters(whole, out);
  out->exponent = exponent;
  return true;
}

RoundedDecimal RoundToSixteenSignificant(float x, Tie tie) {
  RoundedDecimal r;
  SixteenDigits words;
  if (!RoundToSixteenSignificantWords(x, tie, &words)) return RoundToSignificant(x, 16, tie);
  std::memcpy(r.digits, &words.front, sizeof words.front);
  std::memcpy(r.digits + sizeof words.front, &words.back, sizeof words.back);
  r.count = words.count;
  r.exponent = words.exponent;
  return r;
}

}  // namespace kit
