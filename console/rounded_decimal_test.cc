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
  return {false, std::string(r.digits, static_cast<std::size_t>(r.count)), r.exponent};
}

/// The same digits and exponent (the sign is not part of a RoundedDecimal).
void ExpectSame(const RoundedDecimal& r, const DecimalDigits& d, const std::string& what) {
  EXPECT_EQ(std::string(r.digits, static_cast<std::size_t>(r.count)), d.digits) << what;
  EXPECT_EQ(r.exponent, d.exponent) << what;
}

float Single(std::uint32_t bits) { return std::bit_cast<float>(bits); }

TEST(RoundToSignificant, GivesTheDigitsOfTheRoundedExpansion) {
  const DecimalDigits tie = Unsigned(RoundToSignificant(2.5f, 1, Tie::ToEven));
  EXPECT_EQ(tie.digits, "2");
  EXPECT_EQ(Unsigned(RoundToSignificant(2.5f, 1, Tie::AwayFromZero)).digits, "3");
  EXPECT_EQ(Unsigned(RoundToSignificant(3.5f, 1, Tie::ToEven)).digits, "4");
  const DecimalDigits carry = Unsigned(RoundToSignificant(999.96f, 4, Tie::AwayFromZero));
  EXPECT_EQ(carry.digits, "1");
  EXPECT_EQ(carry.exponent, 4);
  const DecimalDigits third = Unsigned(RoundToSignificant(-0.3f, 7, Tie::AwayFromZero));
  EXPECT_EQ(third.digits, "3");
  EXPECT_EQ(third.exponent, 0);
  EXPECT_EQ(RoundToSignificant(-0.0f, 7, Tie::AwayFromZero).count, 0);
}

TEST(RoundToDecimals, GivesTheDigitsOfTheRoundedExpansion) {
  const DecimalDigits tenth = Unsigned(RoundToDecimals(0.05f, 1, Tie::AwayFromZero));
  EXPECT_EQ(tenth.digits, "1");
  EXPECT_EQ(tenth.exponent, 0);
  EXPECT_EQ(RoundToDecimals(0.5f, 0, Tie::ToEven).count, 0);  // an exact half, to even: 0
  EXPECT_EQ(Unsigned(RoundToDecimals(0.5f, 0, Tie::AwayFromZero)).digits, "1");
  EXPECT_EQ(RoundToDecimals(1e-30f, 1, Tie::AwayFromZero).count, 0);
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
  EXPECT_TRUE(RoundToSignificantShort(Single(0x0F800000u), 16, Tie::ToEven, &r));
  EXPECT_TRUE(RoundToSignificantShort(Single(0x7F7FFFFFu), 18, Tie::ToEven, &r));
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
  for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 30011) patterns.push_back(bits);
  for (float power = 1e-45f; power < 3e38f; power *= 10.0f) {
    const auto bits = std::bit_cast<std::uint32_t>(power);
    for (std::uint32_t near = bits - 2; near <= bits + 2; ++near) patterns.push_back(near);
  }
  for (std::uint32_t exponent = 1; exponent < 255; ++exponent) {
    patterns.push_back(exponent << 23);
    patterns.push_back((exponent << 23) - 1);
  }
  return patterns;
}

TEST(RoundToSignificant, MatchesTheExactExpansionOverASpreadOfSingles) {
  for (std::uint32_t bits : SpreadOfSingles()) {
    const float x = Single(bits);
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
    for (int decimals : {-3, -1, 0, 1, 2, 3, 7, 16, 30, 45}) {
      for (Tie tie : {Tie::AwayFromZero, Tie::ToEven}) {
        ExpectSame(RoundToDecimals(x, decimals, tie), RoundDecimals(exact, decimals, tie),
                   std::to_string(bits) + " to " + std::to_string(decimals) + " decimals");
        if (testing::Test::HasFailure()) return;
      }
    }
  }
}

}  // namespace

}  // namespace kit
