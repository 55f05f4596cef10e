#include "console/number_display.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

namespace {

struct DisplayCase {
  float x;
  const char* shown;
};

/// The microwave display of x through the buffer API, checked to be the wrapper's text too.
std::string Microwave(float x) {
  DisplayBuffer buffer;
  const std::string_view shown = MicrowaveDisplay(x, buffer);
  EXPECT_EQ(shown.data(), buffer.bytes) << x;
  EXPECT_EQ(MicrowaveDisplay(x), shown) << x;
  return std::string(shown);
}

/// The HF display of x through the buffer API, checked to be the wrapper's text too.
std::string HighFrequency(float x) {
  DisplayBuffer buffer;
  const std::string_view shown = HighFrequencyDisplay(x, buffer);
  EXPECT_EQ(shown.data(), buffer.bytes) << x;
  EXPECT_EQ(HighFrequencyDisplay(x), shown) << x;
  return std::string(shown);
}

/// The picture print of x through AppendPictureDisplay after a text already in the string,
/// checked to be the wrapper's text too.
std::string Picture(std::string_view picture, float x) {
  std::string out = "before|";
  AppendPictureDisplay(picture, {x}, out);
  EXPECT_EQ(out.substr(0, 7), "before|") << x;
  const std::string shown = out.substr(7);
  EXPECT_EQ(PictureDisplay(picture, {x}), shown) << x;
  return shown;
}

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
  for (const DisplayCase& c : cases) EXPECT_EQ(Microwave(c.x), c.shown) << c.x;
}

TEST(MicrowaveDisplay, RoundsExactHalvesAwayFromZero) {
  // 1234568.5 and 2.5 are exact singles: a tie at the 8th digit goes up, never to even.
  EXPECT_EQ(Microwave(1234568.5f), " 1234569 ");
  EXPECT_EQ(Microwave(-1234568.5f), "-1234569 ");
  EXPECT_EQ(Microwave(9999999.5f), " 1E+07 ");
  // Just below a tie in the exact expansion: 0.12345675 is stored as 0.123456747...
  EXPECT_EQ(Microwave(0.12345675f), " .1234567 ");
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
  for (const DisplayCase& c : cases) EXPECT_EQ(HighFrequency(c.x), c.shown) << c.x;
}

TEST(HighFrequencyDisplay, RoundsHalvesToEvenAtSixteenDigits) {
  // 2^-24 = 5.9604644775390625E-8 has 17 digits ending in 5: a tie, kept digit 2 is even.
  EXPECT_EQ(HighFrequency(std::ldexp(1.0f, -24)), " 5.960464477539062E-008 ");
  // 2^-22 = 2.384185791015625E-7: 16 digits, shown unrounded.
  EXPECT_EQ(HighFrequency(std::ldexp(1.0f, -22)), " 2.384185791015625E-007 ");
  // 1 + 2^-23 = 1.00000011920928955078125: 17th digit 5 followed by more: rounds up.
  EXPECT_EQ(HighFrequency(1.0f + std::ldexp(1.0f, -23)), " 1.00000011920929 ");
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
  for (const DisplayCase& c : cases) EXPECT_EQ(Picture("##.#", c.x), c.shown) << c.x;
}

TEST(PictureDisplay, ExponentFieldKeepsTwoSignificantDigits) {
  // clang-format off
  const DisplayCase cases[] = {
      {5e8f, " 5.0E+08"},  {1.5e8f, " 1.5E+08"}, {4e9f, " 4.0E+09"},
      {0.4e9f, " 4.0E+08"}, {1.25e9f, " 1.3E+09"}, {-5e8f, "-5.0E+08"},
      {0.0f, " 0.0E+00"},  {9.96e9f, " 1.0E+10"},
  };
  // clang-format on
  for (const DisplayCase& c : cases) EXPECT_EQ(Picture("##.#^^^^", c.x), c.shown) << c.x;
}

TEST(PictureDisplay, SearchRowPicturePrintsItsLiteralsAndThreeFields) {
  const std::string row = PictureDisplay("   ##.#^^^^    ##.#     ##.#", {2e9f, 1.0f, 4.0f});
  EXPECT_EQ(row, "    2.0E+09     1.0      4.0");
  EXPECT_EQ(row.size(), 28u);
}

/// One single on the edges of the 128-bit rounding, with all four of its displays.
struct EdgeCase {
  std::uint32_t bits;     ///< the single's bit pattern
  const char* microwave;  ///< MicrowaveDisplay
  const char* hf;         ///< HighFrequencyDisplay
  const char* fixed;      ///< the picture "##.#"
  const char* exponent;   ///< the picture "##.#^^^^"
};

TEST(NumberDisplays, EdgesOfTheShortRounding) {
  // clang-format off
  const EdgeCase cases[] = {
      // The switch of the 16-digit rounding to the exact expansion: below 2^-96 some singles
      // (this one) need more than 128 bits; from 2^-96 on none do. 7 digits never switch.
      {0x0F7FFFFFu, " 1.262177E-29 ", " 1.26217737312198E-029 ",   " 0.0", " 1.3E-29"},
      {0x0F800000u, " 1.262177E-29 ", " 1.262177448353619E-029 ",  " 0.0", " 1.3E-29"},
      // The largest and smallest singles, the smallest normal, subnormals.
      {0x7F7FFFFFu, " 3.402823E+38 ", " 3.402823466385289E+038 ",  "% 3.4E+38", " 3.4E+38"},
      {0xFF7FFFFFu, "-3.402823E+38 ", "-3.402823466385289E+038 ",  "%-3.4E+38", "-3.4E+38"},
      {0x00000001u, " 1.401298E-45 ", " 1.401298464324817E-045 ",  " 0.0", " 1.4E-45"},
      {0x80000001u, "-1.401298E-45 ", "-1.401298464324817E-045 ",  " 0.0", "-1.4E-45"},
      {0x00000003u, " 4.203895E-45 ", " 4.203895392974451E-045 ",  " 0.0", " 4.2E-45"},
      {0x0000FFFFu, " 9.183409E-41 ", " 9.183409485952689E-041 ",  " 0.0", " 9.2E-41"},
      {0x007FFFFFu, " 1.175494E-38 ", " 1.175494210692441E-038 ",  " 0.0", " 1.2E-38"},
      {0x00800000u, " 1.175494E-38 ", " 1.175494350822288E-038 ",  " 0.0", " 1.2E-38"},
      // Zeros.
      {0x00000000u, " 0 ",            " 0 ",                       " 0.0", " 0.0E+00"},
      {0x80000000u, " 0 ",            " 0 ",                       " 0.0", " 0.0E+00"},
      // Exact ties at the 8th digit (halves away from zero: 4.882812|5 goes to ...813) and
      // at the 17th (halves to even: ...628|5 stays, ...867|5 goes up).
      {0x3A000000u, " 4.882813E-04 ", " 4.8828125E-004 ",          " 0.0", " 4.9E-04"},
      {0x4A800001u, " 4194305 ",      " 4194304.5 ",               "% 4.2E+06", " 4.2E+06"},
      {0x4AFFFFFFu, " 8388608 ",      " 8388607.5 ",               "% 8.4E+06", " 8.4E+06"},
      {0x48800008u, " 262144.3 ",     " 262144.25 ",               "%262144.3", " 2.6E+05"},
      {0x46434F80u, " 12499.88 ",     " 12499.875 ",               "%12499.9", " 1.2E+04"},
      {0x33800000u, " 5.960464E-08 ", " 5.960464477539062E-008 ",  " 0.0", " 6.0E-08"},
      {0x34C00000u, " 3.576279E-07 ", " 3.576278686523438E-007 ",  " 0.0", " 3.6E-07"},
      {0x3FC34F80u, " 1.525864 ",     " 1.525863647460938 ",       " 1.5", " 1.5E+00"},
      {0x42000008u, " 32.00003 ",     " 32.00003051757812 ",       "32.0", " 3.2E+01"},
      {0x44FFFFFFu, " 2048 ",         " 2047.999877929688 ",       "%2048.0", " 2.0E+03"},
      // Exact ties of the picture's fields: one decimal and two significant digits.
      {0x3FA00000u, " 1.25 ",         " 1.25 ",                    " 1.3", " 1.3E+00"},
      {0xBE800000u, "-.25 ",          "-.25 ",                     "-0.3", "-2.5E-01"},
      {0x4E9502F9u, " 1.25E+09 ",     " 1250000000 ",              "% 1.3E+09", " 1.3E+09"},
      // Carries into a new power of ten, and the singles just below one that do not carry
      // (9999999.5 is no single: from 2^23 on they are whole numbers).
      {0x4B18967Fu, " 9999999 ",      " 9999999 ",                 "% 1.0E+07", " 1.0E+07"},
      {0x3C23D70Au, " .01 ",          " 9.999999776482582E-003 ",  " 0.0", " 1.0E-02"},
      {0x358637BDu, " .000001 ",      " 9.999999974752427E-007 ",  " 0.0", " 1.0E-06"},
      {0x322BCC77u, " 1E-08 ",        " 9.99999993922529E-009 ",   " 0.0", " 1.0E-08"},
      {0x7E967699u, " 1E+38 ",        " 9.999999680285692E+037 ",  "% 1.0E+38", " 1.0E+38"},
      {0x497423FFu, " 999999.9 ",     " 999999.9375 ",             "%999999.9", " 1.0E+06"},
      {0x47C34FFFu, " 99999.99 ",     " 99999.9921875 ",           "%100000.0", " 1.0E+05"},
      {0x42C7EB85u, " 99.96 ",        " 99.95999908447266 ",       "%100.0", " 1.0E+02"},
      {0x411FFFFFu, " 9.999999 ",     " 9.999999046325684 ",       "10.0", " 1.0E+01"},
      // The decimal exponent one more than the binary exponent gives (10 to 16), and not.
      {0x41000000u, " 8 ",            " 8 ",                       " 8.0", " 8.0E+00"},
      {0x41200000u, " 10 ",           " 10 ",                      "10.0", " 1.0E+01"},
      {0x417FFFFFu, " 16 ",           " 15.99999904632568 ",       "16.0", " 1.6E+01"},
      // There, with a 17th digit 5 and more after it: above the half, up from an even digit.
      {0x41200004u, " 10 ",           " 10.00000381469727 ",       "10.0", " 1.0E+01"},
      {0x3DCCCCCCu, " 9.999999E-02 ", " 9.999999403953552E-002 ",  " 0.1", " 1.0E-01"},
      {0x3DCCCCCDu, " .1 ",           " .1000000014901161 ",       " 0.1", " 1.0E-01"},
      {0x501502F8u, " 9.999999E+09 ", " 9999998976 ",              "% 1.0E+10", " 1.0E+10"},
      {0x501502F9u, " 1E+10 ",        " 10000000000 ",             "% 1.0E+10", " 1.0E+10"},
      // HF whole numbers around 2^23, 2^24 and 10^16: all digits up to the single below
      // 1e16f, 16 significant digits from 1e16f (above 10^16) on.
      {0x4AFFFFFEu, " 8388607 ",      " 8388607 ",                 "% 8.4E+06", " 8.4E+06"},
      {0x4B000000u, " 8388608 ",      " 8388608 ",                 "% 8.4E+06", " 8.4E+06"},
      {0x4B7FFFFFu, " 1.677722E+07 ", " 16777215 ",                "% 1.7E+07", " 1.7E+07"},
      {0x4B800000u, " 1.677722E+07 ", " 16777216 ",                "% 1.7E+07", " 1.7E+07"},
      {0x4B800001u, " 1.677722E+07 ", " 16777218 ",                "% 1.7E+07", " 1.7E+07"},
      {0x58635FA9u, " 1E+15 ",        " 999999986991104 ",         "% 1.0E+15", " 1.0E+15"},
      {0x5A0E1BC9u, " 9.999999E+15 ", " 9999999198822400 ",        "% 1.0E+16", " 1.0E+16"},
      {0x5A0E1BCAu, " 1E+16 ",        " 1.000000027256422E+016 ",  "% 1.0E+16", " 1.0E+16"},
      {0x5A0E1BCBu, " 1E+16 ",        " 1.000000134630605E+016 ",  "% 1.0E+16", " 1.0E+16"},
  };
  // clang-format on
  for (const EdgeCase& c : cases) {
    const float x = std::bit_cast<float>(c.bits);
    SCOPED_TRACE(testing::Message() << std::hex << c.bits);
    EXPECT_EQ(Microwave(x), c.microwave);
    EXPECT_EQ(HighFrequency(x), c.hf);
    EXPECT_EQ(Picture("##.#", x), c.fixed);
    EXPECT_EQ(Picture("##.#^^^^", x), c.exponent);
  }
}

TEST(NumberDisplays, TheLongestDisplaysFillTheBufferExactly) {
  // The HF exponent form with 16 digits, a minus sign and a 2-digit exponent is the longest
  // display; the microwave display's longest is its exponent form.
  EXPECT_EQ(HighFrequency(std::bit_cast<float>(0x807FFFFFu)).size(), kDisplayRoom);
  EXPECT_EQ(HighFrequency(std::bit_cast<float>(0xFF7FFFFFu)).size(), kDisplayRoom);
  EXPECT_EQ(Microwave(std::bit_cast<float>(0x807FFFFFu)), "-1.175494E-38 ");
}

TEST(PictureDisplay, AppendsWithoutReallocatingAReservedString) {
  std::string row;
  row.reserve(64);
  const char* storage = row.data();
  AppendPictureDisplay("   ##.#^^^^    ##.#     ##.#", {2e9f, 1.0f, 4.0f}, row);
  EXPECT_EQ(row, "    2.0E+09     1.0      4.0");
  AppendPictureDisplay(" ##.#", {-9.96f}, row);  // appended after what is there
  EXPECT_EQ(row, "    2.0E+09     1.0      4.0 %-10.0");
  EXPECT_EQ(row.data(), storage);
}

TEST(PictureDisplay, WideFieldsTakeTheExactExpansion) {
  // 20 significant digits, and 40 decimals of 0.3, are past the 128-bit rounding (the exact
  // expansion takes them); 40 decimals of 1E-30 are not.
  EXPECT_EQ(PictureDisplay("#####################^^^^", {0.1f}), " 10000000149011611938E-20");
  EXPECT_EQ(PictureDisplay("#.########################################", {1e-30f}),
            "0.0000000000000000000000000000010000000032");
  EXPECT_EQ(PictureDisplay("#.########################################", {0.3f}),
            "0.3000000119209289550781250000000000000000");
}

}  // namespace

}  // namespace kit
