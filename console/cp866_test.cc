/*
 * Checks the compile-time literal and the run-time conversions, including input that must be
 * refused.
 */
#include "console/cp866.h"

#include <gtest/gtest.h>

namespace kit {

namespace {

TEST(Cp866, ConvertsEveryCyrillicLetterAtCompileTime) {
  constexpr std::string_view upper = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_cp866;
  constexpr std::string_view lower = "абвгдежзийклмнопрстуфхцчшщъыьэюя"_cp866;
  ASSERT_EQ(upper.size(), 32u);
  ASSERT_EQ(lower.size(), 32u);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(upper[i]), 0x80 + i) << i;
    // The lowercase letters lie in two runs with the box-drawing characters between them: i = 15
    // gives 0xAF, i = 16 gives 0xE0.
    const int expected_lower = i < 16 ? 0xA0 + i : 0xE0 + (i - 16);
    EXPECT_EQ(static_cast<unsigned char>(lower[i]), expected_lower) << i;
  }
  constexpr std::string_view yo = "Ёё"_cp866;
  EXPECT_EQ(yo, "\xF0\xF1");
}

TEST(Cp866, KeepsAsciiAndTellsLatinFromCyrillic) {
  EXPECT_EQ("F1= A"_cp866, "F1= A");
  // The expected text is split because the hex escape would otherwise take the following A as one
  // more digit.
  EXPECT_EQ("АA"_cp866,
            "\x80"
            "A");
  EXPECT_EQ("2Т909А"_cp866,
            "2\x92"
            "909\x80");
  EXPECT_EQ(""_cp866, "");
}

TEST(Cp866, RoundTripsEveryByteAtRunTime) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string back;
  // The bytes come back unchanged only if no code point stands twice in the table, since the
  // reverse search returns the first match.
  ASSERT_TRUE(Utf8ToCp866(Cp866ToUtf8(all), &back));
  EXPECT_EQ(back, all);
}

TEST(Cp866, RefusesCharactersItLacks) {
  std::string out;
  // This one is well-formed UTF-8 and fails in the table search; the next two fail in the decoder.
  EXPECT_FALSE(Utf8ToCp866("€", &out));
  EXPECT_FALSE(Utf8ToCp866("\xC0\x80", &out));  // an overlong NUL
  EXPECT_FALSE(Utf8ToCp866("\xD0", &out));      // a truncated sequence
}

}  // namespace

}  // namespace kit
