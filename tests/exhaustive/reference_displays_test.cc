// The reference itself, held against worked figures: an exhaustive comparison is only as
// good as its yardstick.
#include "tests/exhaustive/reference_displays.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "tests/exhaustive/exact_expansion.h"

namespace {

// Keeps the sign of -0.0f. A literal such as 0.1f is already rounded to a single, so the expected
// digits are those of the stored value.
std::uint32_t Bits(float x) { return std::bit_cast<std::uint32_t>(x); }

struct ExpansionCase {
  std::uint32_t bits;
  const char* digits;
  int point;
};

// The point is counted from before the first digit: 2e8 is 0.2 × 10^9, hence "2" and 9, and 2^-24
// = 0.596... × 10^-7 has point -7.
TEST(ExactExpansion, GivesEveryDigitOfTheStoredValue) {
  // clang-format off
  const ExpansionCase cases[] = {
      {Bits(1.0f), "1", 1},
      {Bits(0.1f), "100000001490116119384765625", 0},
      {Bits(0.3f), "300000011920928955078125", 0},
      {Bits(2e8f), "2", 9},
      {Bits(1e16f), "10000000272564224", 17},
      {0x7F7FFFFFu, "34028234663852885981170418348451692544", 39},
      {0x00000001u,
       "1401298464324817070923729583289916131280261941876515771757068283889791082685860601486638188362121582031"
       "25",
       -44},
      {Bits(1234568.5f), "12345685", 7},
      {Bits(std::ldexp(1.0f, -24)), "59604644775390625", -7},
  };
  // clang-format on
  for (const ExpansionCase& c : cases) {
    const Expansion e = ExpandExactly(c.bits);
    EXPECT_EQ(e.digits, c.digits) << std::hex << c.bits;
    EXPECT_EQ(e.point, c.point) << std::hex << c.bits;
    EXPECT_FALSE(e.negative);
  }
  // Zero keeps its sign bit here even though it has no digits; dropping the minus is left to the
  // displays.
  EXPECT_TRUE(ExpandExactly(0x80000000u).negative);
  EXPECT_EQ(ExpandExactly(0x80000000u).digits, "");
  EXPECT_EQ(ExpandExactly(Bits(-2.5f)).digits, "25");
}

struct DisplayCase {
  float x;
  const char* shown;
};

// 9999999.5 has the digits 99999995. The dropped 5 carries through seven nines to 10000000,
// stripped to 1 × 10^7; that needs eight places where seven are allowed, so the exponent form is
// chosen. At the small end 1 × 10^-7 is still written out, while 12 × 10^-8 is not.
TEST(ReferenceMicrowave, ShowsTheWorkedExamples) {
  // clang-format off
  const DisplayCase cases[] = {
      {5e8f, " 5E+08 "},         {28.0f, " 28 "},          {0.5f, " .5 "},
      {-3.2f, "-3.2 "},          {0.06f, " .06 "},         {1234567.0f, " 1234567 "},
      {12345678.0f, " 1.234568E+07 "}, {0.0000001f, " .0000001 "}, {0.00000012f, " 1.2E-07 "},
      {6.5e-11f, " 6.5E-11 "},   {3.1415927f, " 3.141593 "}, {0.0f, " 0 "},
      {1234567.5f, " 1234568 "}, {0.00000001f, " 1E-08 "},
      // An exact tie at the eighth digit goes away from zero; 9999999.5 carries into 1E+07.
      {1234568.5f, " 1234569 "}, {-1234568.5f, "-1234569 "}, {9999999.5f, " 1E+07 "},
      {12345685.0f, " 1.234569E+07 "}, {-0.0f, " 0 "},
  };
  // clang-format on
  for (const DisplayCase& c : cases) EXPECT_EQ(ReferenceMicrowave(Bits(c.x)), c.shown) << c.x;
}

// 0.3f keeps 3000000119209289 and drops more than half a unit, so it rounds up to ...290 and loses
// the final zero. 1e16f is stored as 10000000272564224, whose 17 digits put it outside the
// whole-number rule.
TEST(ReferenceHighFrequency, ShowsTheWorkedExamples) {
  // clang-format off
  const DisplayCase cases[] = {
      {2e8f, " 200000000 "},
      {0.5f, " .5 "},
      {0.3f, " .300000011920929 "},
      {0.01f, " 9.999999776482582E-003 "},
      {0.0f, " 0 "},
      {11.0f, " 11 "},
      {-2.0f, "-2 "},
      // 2^-24 = 5.9604644775390625E-8: a tie at the 17th digit stays on the even 2.
      {std::ldexp(1.0f, -24), " 5.960464477539062E-008 "},
      // 3 × 2^-24 = 1.78813934326171875E-7: a tie that goes up to the even 8.
      {std::ldexp(3.0f, -24), " 1.788139343261719E-007 "},
      {1e16f, " 1.000000027256422E+016 "},
      {9999998e9f, " 9999998125080576 "},  // whole and below 10^16: every digit
  };
  // clang-format on
  for (const DisplayCase& c : cases) EXPECT_EQ(ReferenceHighFrequency(Bits(c.x)), c.shown) << c.x;
}

// The field has two places before the point, and a minus takes one. With one to four places too
// many, % precedes the full number; from five on, the exponent form follows the %. So -12345 (four
// over) is written out and -123456 (five over) is not. -0.04 rounds to zero and loses its minus.
TEST(ReferenceFixedField, ShowsTheWorkedExamples) {
  // clang-format off
  const DisplayCase cases[] = {
      {40.0f, "40.0"},  {3.0f, " 3.0"},      {0.7f, " 0.7"},    {0.25f, " 0.3"},
      {99.96f, "%100.0"}, {0.5f, " 0.5"},    {-0.5f, "-0.5"},   {0.04f, " 0.0"},
      {123.4f, "%123.4"}, {-9.96f, "%-10.0"}, {123456.0f, "%123456.0"},
      {-12345.0f, "%-12345.0"}, {1234567.0f, "% 1.2E+06"}, {-123456.0f, "%-1.2E+05"},
      {0.0f, " 0.0"},   {-0.0f, " 0.0"},     {-0.04f, " 0.0"},  {0.15f, " 0.2"},
  };
  // clang-format on
  for (const DisplayCase& c : cases) EXPECT_EQ(ReferenceFixedField(Bits(c.x)), c.shown) << c.x;
}

// 9.96e9 rounds to 100 × 10^8, so the carry has to raise the exponent from 9 to 10.
TEST(ReferenceExponentField, ShowsTheWorkedExamples) {
  // clang-format off
  const DisplayCase cases[] = {
      {5e8f, " 5.0E+08"},  {1.5e8f, " 1.5E+08"}, {4e9f, " 4.0E+09"}, {0.4e9f, " 4.0E+08"},
      {1.25e9f, " 1.3E+09"}, {2e9f, " 2.0E+09"}, {-5e8f, "-5.0E+08"}, {9.96e9f, " 1.0E+10"},
      {0.0f, " 0.0E+00"},  {0x1p-149f, " 1.4E-45"}, {3.4028235e38f, " 3.4E+38"},
  };
  // clang-format on
  for (const DisplayCase& c : cases) EXPECT_EQ(ReferenceExponentField(Bits(c.x)), c.shown) << c.x;
}

TEST(RoundedDecimalText, IsTheValueTheDisplayStandsFor) {
  EXPECT_EQ(RoundedDecimalText(Bits(3.1415927f), 7), "3141593E-6");
  EXPECT_EQ(RoundedDecimalText(Bits(-1234568.5f), 7), "-1234569E0");
  EXPECT_EQ(RoundedDecimalText(Bits(0.0f), 7), "0");
  EXPECT_EQ(RoundedToDecimalsText(Bits(99.96f), 1), "1E2");
  // Both 0.04 and 0.05 start below the tenths place, so no digit is kept. The first is stored as
  // 0.03999..., drops a 3 and becomes 0; the second drops a 5 with more behind it and becomes one
  // tenth.
  EXPECT_EQ(RoundedToDecimalsText(Bits(0.04f), 1), "0");
  EXPECT_EQ(RoundedToDecimalsText(Bits(0.05f), 1), "1E-1");
}

}  // namespace
