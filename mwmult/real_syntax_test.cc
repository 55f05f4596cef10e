/*
 * Pins down the accepted syntax, the range limits and the length limit of ParseReal and
 * ParseWhole. Accepted texts are compared with exact values, and refused ones by their verdict.
 * The range tests use values on both sides of each limit.
 */
#include "mwmult/real_syntax.h"

#include <gtest/gtest.h>

#include <string>

using mwmult::ParseReal;
using mwmult::ParseWhole;
using mwmult::ValueVerdict;

namespace {

TEST(ParseRealTest, ReadsTheFormsOfARealValue) {
  struct Case {
    const char* text;
    float value;
  };
  for (const Case& c : {Case{"5", 5.0f}, Case{"-5", -5.0f}, Case{"+5", 5.0f}, Case{"5.", 5.0f},
                        Case{".5", 0.5f}, Case{"0.7", 0.7f}, Case{"2E9", 2e9f}, Case{"2e9", 2e9f},
                        Case{"2D9", 2e9f}, Case{"2d-9", 2e-9f}, Case{"1.5E+3", 1500.0f},
                        Case{"1.5+3", 1500.0f}, Case{"1.5-3", 1.5e-3f}, Case{"-.25-1", -0.025f},
                        Case{"0", 0.0f}, Case{"0E99", 0.0f}, Case{"000.000", 0.0f}}) {
    // Starting from a value that no case expects shows that the parser really wrote its result,
    // even for the zeros.
    float value = 123.0f;
    EXPECT_EQ(ParseReal(c.text, &value), ValueVerdict::Valid) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(ParseRealTest, RefusesWhatIsNotARealValue) {
  for (const char* text :
       {"",    "+",   "-",    ".",   "E5",  "5E", "5E+", "5+",    "1.2.3", "5x",   "x5",
        "1,5", "3*5", "0x10", "inf", "nan", "5 ", " 5",  "1E5.0", "5EE1",  "5E1-2"}) {
    float value = 123.0f;
    EXPECT_EQ(ParseReal(text, &value), ValueVerdict::NotANumber) << text;
    // A refused text must leave the caller's value as it was.
    EXPECT_EQ(value, 123.0f) << text;
  }
}

TEST(ParseRealTest, KeepsToTheSinglePrecisionRange) {
  float value = 0.0f;
  EXPECT_EQ(ParseReal("3.4028235E38", &value), ValueVerdict::Valid);
  EXPECT_EQ(ParseReal("3.5E38", &value), ValueVerdict::OutOfRange);
  EXPECT_EQ(ParseReal("-1D39", &value), ValueVerdict::OutOfRange);
  // This rounds to the smallest subnormal single, about 1.4E-45, so it is tiny but not zero. 1E-50
  // below rounds to zero and is refused.
  EXPECT_EQ(ParseReal("1E-45", &value), ValueVerdict::Valid);
  EXPECT_GT(value, 0.0f);
  EXPECT_EQ(ParseReal("1E-50", &value), ValueVerdict::OutOfRange);
}

TEST(ParseRealTest, TakesAtMostAHundredCharacters) {
  float value = 0.0f;
  // Two characters and 98 zeros make exactly 100; one more zero breaks the limit though the number
  // stays 2.
  const std::string hundred = "2." + std::string(98, '0');
  EXPECT_EQ(ParseReal(hundred, &value), ValueVerdict::Valid);
  EXPECT_EQ(value, 2.0f);
  EXPECT_EQ(ParseReal(hundred + "0", &value), ValueVerdict::NotANumber);
}

TEST(ParseWholeTest, ReadsSignedThirtyTwoBitIntegers) {
  int value = 0;
  EXPECT_EQ(ParseWhole("2", &value), ValueVerdict::Valid);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(ParseWhole("+3", &value), ValueVerdict::Valid);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(ParseWhole("-2147483648", &value), ValueVerdict::Valid);
  // Written as a difference because 2147483648 does not fit an int, so the literal -2147483648
  // would have a wider type.
  EXPECT_EQ(value, -2147483647 - 1);
  EXPECT_EQ(ParseWhole("2147483648", &value), ValueVerdict::OutOfRange);
  EXPECT_EQ(ParseWhole("-2147483649", &value), ValueVerdict::OutOfRange);
  for (const char* text : {"", "+", "2.0", "2.", "2E0", "2D0", "1+2", "x", "--2"}) {
    EXPECT_EQ(ParseWhole(text, &value), ValueVerdict::NotANumber) << text;
  }
}

}  // namespace
