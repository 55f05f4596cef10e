/*
 * Checks the exact expansion of singles and both ways of rounding it, with carries, ties and
 * results that vanish.
 */
#include "console/decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace kit {

namespace {

TEST(ExactDecimal, ExpandsTheStoredBinaryValue) {
  const DecimalDigits d = ExactDecimal(0.3f);
  // 0.3f is stored as 5033165 × 2^-24, so these are the 24 digits of 5033165 × 5^24, and the
  // exponent is 24 - 24 = 0.
  EXPECT_EQ(d.digits, "300000011920928955078125");
  EXPECT_EQ(d.exponent, 0);
  EXPECT_FALSE(d.negative);
  const DecimalDigits big = ExactDecimal(-2e9f);
  EXPECT_EQ(big.digits, "2");
  EXPECT_EQ(big.exponent, 10);
  EXPECT_TRUE(big.negative);
  EXPECT_EQ(ExactDecimal(0.0f).digits, "");
  // The smallest subnormal has 105 significant digits.
  EXPECT_EQ(ExactDecimal(1.4e-45f).digits.size(), 105u);
  // The value is 2^-149: 105 digits with the point moved 149 places left give 105 - 149 = -44.
  EXPECT_EQ(ExactDecimal(1.4e-45f).exponent, -44);
}

TEST(RoundSignificant, CarriesIntoANewDigit) {
  // The kept 9999 is followed by a 6 and becomes 10000; trimming leaves "1" and the carry raises
  // the exponent from 3 to 4.
  const DecimalDigits d = RoundSignificant(ExactDecimal(999.96f), 4, Tie::AwayFromZero);
  EXPECT_EQ(d.digits, "1");
  EXPECT_EQ(d.exponent, 4);
}

TEST(RoundSignificant, TiesFollowTheRule) {
  // 2.5 is exact in binary, so this is a true tie.
  const DecimalDigits two_and_half = ExactDecimal(2.5f);
  EXPECT_EQ(RoundSignificant(two_and_half, 1, Tie::AwayFromZero).digits, "3");
  EXPECT_EQ(RoundSignificant(two_and_half, 1, Tie::ToEven).digits, "2");
  EXPECT_EQ(RoundSignificant(ExactDecimal(3.5f), 1, Tie::ToEven).digits, "4");
}

TEST(RoundDecimals, HandlesNumbersBelowTheLastDecimal) {
  EXPECT_EQ(RoundDecimals(ExactDecimal(0.04f), 1, Tie::AwayFromZero).digits, "");
  const DecimalDigits half = RoundDecimals(ExactDecimal(0.5f), 0, Tie::AwayFromZero);
  EXPECT_EQ(half.digits, "1");
  EXPECT_EQ(half.exponent, 1);
  // No digit is kept here, and the zero put in front counts as the even neighbour.
  EXPECT_EQ(RoundDecimals(ExactDecimal(0.5f), 0, Tie::ToEven).digits, "");
  // Exponent -2 plus one decimal is -1, so the result is zero without a look at the digits.
  EXPECT_EQ(RoundDecimals(ExactDecimal(0.004f), 1, Tie::AwayFromZero).digits, "");
}

}  // namespace

}  // namespace kit
