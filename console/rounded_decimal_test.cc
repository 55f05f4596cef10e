/*
 * Checks the in-place roundings in two ways: with a few values whose digits are written out by
 * hand, and with sweeps over many bit patterns that work out the same digits a second way. The
 * general roundings are held against the exact expansion, and the 7- and 16-digit ones against the
 * general rounding, so the second comparison rests on the first. Digits and exponent are compared,
 * without a sign, and each case of a sweep over singles is labelled with its bit pattern, which
 * reproduces the value exactly.
 */
#include "console/rounded_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

namespace {

/// The digits and exponent of a rounding held in place, as a DecimalDigits without sign.
DecimalDigits Unsigned(const RoundedDecimal& r) {
  // The array has no terminating zero, so `count` sets the length; a zero, with count 0, becomes
  // an empty string.
  return {false, std::string(r.digits, static_cast<std::size_t>(r.count)), r.exponent};
}

/// The same digits and exponent (the sign is not part of a RoundedDecimal).
void ExpectSame(const RoundedDecimal& r, const DecimalDigits& d, const std::string& what) {
  EXPECT_EQ(std::string(r.digits, static_cast<std::size_t>(r.count)), d.digits) << what;
  EXPECT_EQ(r.exponent, d.exponent) << what;
}

// Takes the bit pattern itself, so that a test can name a subnormal or the last single of a binade
// without a decimal literal that has to round to it.
float Single(std::uint32_t bits) { return std::bit_cast<float>(bits); }

TEST(RoundToSignificant, GivesTheDigitsOfTheRoundedExpansion) {
  // 2.5 and 3.5 are singles exactly, so these are true halves: to even they give 2 and 4, and away
  // from zero 2.5 gives 3.
  const DecimalDigits tie = Unsigned(RoundToSignificant(2.5f, 1, Tie::ToEven));
  EXPECT_EQ(tie.digits, "2");
  EXPECT_EQ(Unsigned(RoundToSignificant(2.5f, 1, Tie::AwayFromZero)).digits, "3");
  EXPECT_EQ(Unsigned(RoundToSignificant(3.5f, 1, Tie::ToEven)).digits, "4");
  // The carry runs through all the nines to 1000; without trailing zeros that is the digit 1 with
  // exponent 4, since 0.1 × 10^4 = 1000.
  const DecimalDigits carry = Unsigned(RoundToSignificant(999.96f, 4, Tie::AwayFromZero));
  EXPECT_EQ(carry.digits, "1");
  EXPECT_EQ(carry.exponent, 4);
  // The single for 0.3 is about 0.30000001, so seven digits are 3000000, kept as 3; the minus sign
  // plays no part.
  const DecimalDigits third = Unsigned(RoundToSignificant(-0.3f, 7, Tie::AwayFromZero));
  EXPECT_EQ(third.digits, "3");
  EXPECT_EQ(third.exponent, 0);
  EXPECT_EQ(RoundToSignificant(-0.0f, 7, Tie::AwayFromZero).count, 0);
}

TEST(RoundToDecimals, GivesTheDigitsOfTheRoundedExpansion) {
  // The single for 0.05 lies slightly above 0.05, so this is no tie; one decimal gives 0.1, held
  // as 1 with exponent 0.
  const DecimalDigits tenth = Unsigned(RoundToDecimals(0.05f, 1, Tie::AwayFromZero));
  EXPECT_EQ(tenth.digits, "1");
  EXPECT_EQ(tenth.exponent, 0);
  EXPECT_EQ(RoundToDecimals(0.5f, 0, Tie::ToEven).count, 0);  // an exact half, to even: 0
  EXPECT_EQ(Unsigned(RoundToDecimals(0.5f, 0, Tie::AwayFromZero)).digits, "1");
  EXPECT_EQ(RoundToDecimals(1e-30f, 1, Tie::AwayFromZero).count, 0);
  // The largest single is a whole number of 39 digits ending in one zero, so rounding to one
  // decimal changes nothing. The zero is dropped, which leaves 38 digits, and the exponent still
  // says 39.
  const DecimalDigits largest = Unsigned(RoundToDecimals(Single(0x7F7FFFFFu), 1, Tie::ToEven));
  EXPECT_EQ(largest.digits, "34028234663852885981170418348451692544");
  EXPECT_EQ(largest.exponent, 39);
}

TEST(RoundToSignificantShort, TakesEverySingleAtSevenDigitsAndAllButTheSmallestAtSixteen) {
  RoundedDecimal r;
  for (std::uint32_t bits : {0x00000001u, 0x0000FFFFu, 0x007FFFFFu, 0x00800000u, 0x0F7FFFFFu,
                             0x3F800000u, 0x7F7FFFFFu}) {
    EXPECT_TRUE(RoundToSignificantShort(Single(bits), 7, Tie::AwayFromZero, &r)) << bits;
  }
  // The last single below 2^-96 and the smallest need more than 128 bits at 16 digits.
  EXPECT_FALSE(RoundToSignificantShort(Single(0x0F7FFFFFu), 16, Tie::ToEven, &r));
  EXPECT_FALSE(RoundToSignificantShort(Single(0x00000001u), 16, Tie::ToEven, &r));
  // The biased exponent is 31, so this is 2^(31-127) = 2^-96, one pattern above the refused
  // 0x0F7FFFFF.
  EXPECT_TRUE(RoundToSignificantShort(Single(0x0F800000u), 16, Tie::ToEven, &r));
  EXPECT_TRUE(RoundToSignificantShort(Single(0x7F7FFFFFu), 18, Tie::ToEven, &r));
  // Refused for the count alone, since the short way ends at 18 digits.
  EXPECT_FALSE(RoundToSignificantShort(1.0f, 19, Tie::ToEven, &r));
  // Either way the digits are the rounded exact expansion.
  for (std::uint32_t bits : {0x0F7FFFFFu, 0x0F800000u, 0x00000001u}) {
    ExpectSame(RoundToSignificant(Single(bits), 16, Tie::ToEven),
               RoundSignificant(ExactDecimal(Single(bits)), 16, Tie::ToEven), std::to_string(bits));
  }
}

/// Bit patterns of positive singles spread over the whole range, with the neighbours of the
/// powers of ten and of two (where the decimal exponent estimate needs its correction).
std::vector<std::uint32_t> SpreadOfSingles() {
  std::vector<std::uint32_t> patterns;
  // The step is odd, so the low mantissa bits vary from sample to sample; about 71,000 patterns
  // reach up to infinity at 0x7F800000.
  for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 30011) patterns.push_back(bits);
  for (float power = 1e-45f; power < 3e38f; power *= 10.0f) {
    const auto bits = std::bit_cast<std::uint32_t>(power);
    for (std::uint32_t near = bits - 2; near <= bits + 2; ++near) patterns.push_back(near);
  }
  for (std::uint32_t exponent = 1; exponent < 255; ++exponent) {
    // A zero mantissa is the power of two itself, and the pattern one below is the largest single
    // before it; for exponent 1 that is the largest subnormal.
    patterns.push_back(exponent << 23);
    patterns.push_back((exponent << 23) - 1);
  }
  return patterns;
}

TEST(RoundToSignificant, MatchesTheExactExpansionOverASpreadOfSingles) {
  for (std::uint32_t bits : SpreadOfSingles()) {
    const float x = Single(bits);
    // The expansion does not depend on the count, so it is built once per single. Counts 18 and 19
    // lie on either side of the limit of the 128-bit way, so the fallback is compared too.
    const DecimalDigits exact = ExactDecimal(x);
    for (int count : {1, 2, 6, 7, 8, 15, 16, 17, 18, 19, 24}) {
      for (Tie tie : {Tie::AwayFromZero, Tie::ToEven}) {
        ExpectSame(RoundToSignificant(x, count, tie), RoundSignificant(exact, count, tie),
                   std::to_string(bits) + " to " + std::to_string(count));
        if (testing::Test::HasFailure()) return;  // one report, not thousands
      }
    }
  }
}

TEST(RoundToDecimals, MatchesTheExactExpansionOverASpreadOfSingles) {
  for (std::uint32_t bits : SpreadOfSingles()) {
    const float x = Single(bits);
    const DecimalDigits exact = ExactDecimal(x);
    // Negative places round to tens and thousands. At 45 places 10^45 alone passes 2^128 (about
    // 3.4 × 10^38), yet the smallest single, about 1.4 × 10^-45, still rounds to the digit 1.
    for (int decimals : {-3, -1, 0, 1, 2, 3, 7, 16, 30, 45}) {
      for (Tie tie : {Tie::AwayFromZero, Tie::ToEven}) {
        ExpectSame(RoundToDecimals(x, decimals, tie), RoundDecimals(exact, decimals, tie),
                   std::to_string(bits) + " to " + std::to_string(decimals) + " decimals");
        if (testing::Test::HasFailure()) return;
      }
    }
  }
}

/// Singles where the short roundings change their way: the ends of the binades and of the
/// decades, exact halves, the powers of five the product takes, the quotients from 10^7 and
/// 10^16 on, subnormals and the largest magnitudes.
std::vector<float> ShortRoundingEdges() {
  std::vector<float> edges = {1.0f,          0.5f,
                              2.5f,          1234568.5f,
                              9999999.0f,    99999.995f,
                              1e7f,          16777215.0f,
                              16777216.0f,   4.05e8f,
                              123456789.0f,  2e9f,
                              1e16f,         9999999198822400.0f,
                              1.5e17f,       1e19f,
                              1.8e19f,       1e20f,
                              3.4028235e38f, 1e-20f,
                              9.9e-21f,      1e-11f,
                              6.5e-11f,      1.1754944e-38f,
                              1.4e-45f,      3.3e-42f,
                              0.1f,          0.3f,
                              -3.2f,         119.6f,
                              28.0f,         0.6386623f,
                              0.05f,         1234567.5f,
                              0.15f};
  for (std::uint32_t biased = 1; biased < 255; ++biased) {  // the ends of every binade
    // The mantissa bits are all clear, all set, then only the top one set: 1, just under 2, and
    // 1.5 times the power of two.
    edges.push_back(Single(biased << 23));
    edges.push_back(Single((biased << 23) | 0x7FFFFFu));
    edges.push_back(Single((biased << 23) | 0x400000u));
  }
  for (float ten = 1e-38f; ten < 1e38f; ten *= 10.0f) {  // around the powers of ten
    const auto bits = std::bit_cast<std::uint32_t>(ten);
    // Among positive singles, neighbouring patterns are neighbouring values, so counting the bits
    // up steps through them in order.
    for (std::uint32_t near = bits - 2; near <= bits + 2; ++near) edges.push_back(Single(near));
  }
  return edges;
}

TEST(RoundToSevenAndSixteenSignificant, AreTheGeneralRounding) {
  std::vector<float> values = ShortRoundingEdges();
  for (std::uint32_t bits = 0; bits < 0x7F800000u; bits += 40009) values.push_back(Single(bits));
  // The loop runs over a copy, because push_back may move the storage of `values` and leave the
  // loop's iterators dangling. The zero from pattern 0 becomes -0 here.
  for (const float magnitude : std::vector<float>(values)) values.push_back(-magnitude);
  for (const float x : values) {
    for (const Tie tie : {Tie::AwayFromZero, Tie::ToEven}) {
      const std::string what = std::to_string(std::bit_cast<std::uint32_t>(x)) +
                               (tie == Tie::ToEven ? " to even" : " away");
      ExpectSame(RoundToSevenSignificant(x, tie), Unsigned(RoundToSignificant(x, 7, tie)),
                 what + ", 7 digits");
      ExpectSame(RoundToSixteenSignificant(x, tie), Unsigned(RoundToSignificant(x, 16, tie)),
                 what + ", 16 digits");
      if (testing::Test::HasFailure()) return;
    }
  }
}

TEST(RoundToSevenAndSixteenSignificant, GiveTheRoundedDigits) {
  // 1234568.5 is a single: an exact half at the eighth digit.
  EXPECT_EQ(Unsigned(RoundToSevenSignificant(1234568.5f, Tie::AwayFromZero)).digits, "1234569");
  EXPECT_EQ(Unsigned(RoundToSevenSignificant(1234568.5f, Tie::ToEven)).digits, "1234568");
  EXPECT_EQ(RoundToSevenSignificant(1234568.5f, Tie::ToEven).exponent, 7);
  // 405000000 is 0.405 × 10^9: the trailing zeros go, and the exponent keeps the magnitude.
  EXPECT_EQ(Unsigned(RoundToSevenSignificant(4.05e8f, Tie::AwayFromZero)).digits, "405");
  EXPECT_EQ(RoundToSevenSignificant(4.05e8f, Tie::AwayFromZero).exponent, 9);
  // The single for 0.01 is 0.00999999977648258209..., so sixteen digits show its distance from
  // 0.01.
  EXPECT_EQ(Unsigned(RoundToSixteenSignificant(0.01f, Tie::ToEven)).digits, "9999999776482582");
  EXPECT_EQ(RoundToSevenSignificant(0.0f, Tie::ToEven).count, 0);
}

/// The digits of v < 10^8 written one by one, as EightDigitValues lays them out.
std::uint64_t DigitByDigit(std::uint32_t v) {
  std::uint64_t word = 0;
  // The last digit comes off first and goes to the highest byte: 12 gives 0x0201000000000000, with
  // zeros in the six low bytes.
  for (int i = 7; i >= 0; --i, v /= 10) word |= std::uint64_t{v % 10} << (8 * i);
  return word;
}

TEST(EightDigitValues, GivesEveryDigitInItsByte) {
  for (std::uint32_t v : {0u, 7u, 10u, 99u, 100u, 9999u, 10000u, 10001u, 1000000u, 9999999u,
                          12345678u, 99999999u, 90909090u}) {
    EXPECT_EQ(EightDigitValues(v), DigitByDigit(v)) << v;
  }
  for (std::uint32_t v = 0; v < 100000000u; v += 997) {
    ASSERT_EQ(EightDigitValues(v), DigitByDigit(v)) << v;
  }
}

}  // namespace

}  // namespace kit
