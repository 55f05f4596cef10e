#include "console/number_display.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kit {

namespace {

struct DisplayCase {
  float x;
  const char* shown;
};

TEST(MicrowaveDisplay, ShowsEveryFormOfTheFreeDisplay) {
  // clang-format off
  const DisplayCase cases[] = {
      {5e8f, " 5E+08 "},          {28.0f, " 28 "},
      {0.5f, " .5 "},             {-3.2f, "-3.2 "},
      {0.06f, " .06 "},           {1234567.0f, " 1234567 "},
      {12345678.0f, " 1.234568E+07 "}, {0.0000001f, " .0000001 "},
      {0.00000012f, " 1.2E-07 "}, {6.5e-11f, " 6.5E-11 "},
      {3.1415927f, " 3.141593 "}, {0.0f, " 0 "},
      {-0.0f, " 0 "},             {1234567.5f, " 1234568 "},
      {0.00000001f, " 1E-08 "},   {1e7f, " 1E+07 "},
      {9999999.0f, " 9999999 "},  {-1e-7f, "-.0000001 "},
      {3.14159298f, " 3.141593 "}, {0.7f, " .7 "},
      {65e-12f, " 6.5E-11 "},     {1e6f, " 1000000 "},
      {3.4028235e38f, " 3.402823E+38 "}, {1.4e-45f, " 1.401298E-45 "},
  };
  // clang-format on
  for (const DisplayCase& c : cases) EXPECT_EQ(MicrowaveDisplay(c.x), c.shown) << c.x;
}

TEST(MicrowaveDisplay, RoundsExactHalvesAwayFromZero) {
  // 1234568.5 and 2.5 are exact singles: a tie at the 8th digit goes up, never to even.
  EXPECT_EQ(MicrowaveDisplay(1234568.5f), " 1234569 ");
  EXPECT_EQ(MicrowaveDisplay(-1234568.5f), "-1234569 ");
  EXPECT_EQ(MicrowaveDisplay(9999999.5f), " 1E+07 ");
  // Just below a tie in the exact expansion: 0.12345675 is stored as 0.123456747...
  EXPECT_EQ(MicrowaveDisplay(0.12345675f), " .1234567 ");
}

TEST(HighFrequencyDisplay, ShowsTheExactStoredValue) {
  // clang-format off
  const DisplayCase cases[] = {
      {2e8f, " 200000000 "},
      {0.5f, " .5 "},
      {0.3f, " .300000011920929 "},
      {0.01f, " 9.999999776482582E-003 "},
      {0.0f, " 0 "},
      {-0.5f, "-.5 "},
      {11.0f, " 11 "},
      {1e15f, " 999999986991104 "},
      {1e16f, " 1.000000027256422E+016 "},
      {0.1f, " .1000000014901161 "},
      {3.14159012f, " 3.141590118408203 "},
      {-2.5e-12f, "-2.499999990010493E-012 "},
  };
  // clang-format on
  for (const DisplayCase& c : cases) EXPECT_EQ(HighFrequencyDisplay(c.x), c.shown) << c.x;
}

TEST(HighFrequencyDisplay, RoundsHalvesToEvenAtSixteenDigits) {
  // 2^-24 = 5.9604644775390625E-8 has 17 digits ending in 5: a tie, kept digit 2 is even.
  EXPECT_EQ(HighFrequencyDisplay(std::ldexp(1.0f, -24)), " 5.960464477539062E-008 ");
  // 2^-22 = 2.384185791015625E-7: 16 digits, shown unrounded.
  EXPECT_EQ(HighFrequencyDisplay(std::ldexp(1.0f, -22)), " 2.384185791015625E-007 ");
  // 1 + 2^-23 = 1.00000011920928955078125: 17th digit 5 followed by more: rounds up.
  EXPECT_EQ(HighFrequencyDisplay(1.0f + std::ldexp(1.0f, -23)), " 1.00000011920929 ");
}

TEST(PictureDisplay, FixedFieldRoundsPadsAndOverflows) {
  // clang-format off
  const DisplayCase cases[] = {
      {40.0f, "40.0"},  {3.0f, " 3.0"},    {0.7f, " 0.7"},      {0.25f, " 0.3"},
      {99.96f, "%100.0"}, {0.5f, " 0.5"},  {-0.5f, "-0.5"},     {0.04f, " 0.0"},
      {123.4f, "%123.4"}, {-9.96f, "%-10.0"}, {99999.0f, "%99999.0"},
      {123456.0f, "%123456.0"}, {1234567.0f, "% 1.2E+06"}, {0.05f, " 0.1"}, {0.15f, " 0.2"},
  };
  // clang-format on
  for (const DisplayCase& c : cases) EXPECT_EQ(PictureDisplay("##.#", {c.x}), c.shown) << c.x;
}

TEST(PictureDisplay, ExponentFieldKeepsTwoSignificantDigits) {
  // clang-format off
  const DisplayCase cases[] = {
      {5e8f, " 5.0E+08"},  {1.5e8f, " 1.5E+08"}, {4e9f, " 4.0E+09"},
      {0.4e9f, " 4.0E+08"}, {1.25e9f, " 1.3E+09"}, {-5e8f, "-5.0E+08"},
      {0.0f, " 0.0E+00"},  {9.96e9f, " 1.0E+10"},
  };
  // clang-format on
  for (const DisplayCase& c : cases) EXPECT_EQ(PictureDisplay("##.#^^^^", {c.x}), c.shown) << c.x;
}

TEST(PictureDisplay, SearchRowPicturePrintsItsLiteralsAndThreeFields) {
  const std::string row = PictureDisplay("   ##.#^^^^    ##.#     ##.#", {2e9f, 1.0f, 4.0f});
  EXPECT_EQ(row, "    2.0E+09     1.0      4.0");
  EXPECT_EQ(row.size(), 28u);
}

}  // namespace

}  // namespace kit
