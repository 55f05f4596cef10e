/*
 * Checks the text helpers mostly at the edges where their results change: characters next to the
 * letter ranges, separators at either end of a text, and the first and last code points of the
 * UTF-8 lengths. The formatting of singles is tested twice, first against fixed texts and then by
 * reading back a wide sample of bit patterns. Failure messages carry the input or the text, since
 * many cases share one loop.
 */
#include "console/text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

namespace {

TEST(SameIgnoringCase, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(SameIgnoringCase("InputP.par", "INPUTP.PAR"));
  EXPECT_TRUE(SameIgnoringCase("", ""));
  EXPECT_FALSE(SameIgnoringCase("PN", "PN "));
  // The digit zero against the letter O: they look alike but must differ.
  EXPECT_FALSE(SameIgnoringCase("U0", "UO"));
  // '@' and '`' stand next to the letters; CP866's Cyrillic bytes are not folded.
  EXPECT_FALSE(SameIgnoringCase("@", "`"));
  EXPECT_FALSE(SameIgnoringCase("\x80", "\xA0"));
}

TEST(AsciiLowered, LowersLettersAndKeepsOtherBytes) {
  EXPECT_EQ(AsciiLowered("U0=12.5, RST [Ohm] \x80\xE0"), "u0=12.5, rst [ohm] \x80\xE0");
  EXPECT_EQ(AsciiUpper('z'), 'Z');
  // '{' follows 'z' and '[' follows 'Z', so a range reaching one character too far would change
  // them.
  EXPECT_EQ(AsciiUpper('{'), '{');
  EXPECT_EQ(AsciiLower('Z'), 'z');
  EXPECT_EQ(AsciiLower('['), '[');
}

TEST(Split, GivesOnePartMoreThanSeparators) {
  struct Case {
    std::string_view text;
    std::vector<std::string_view> parts;
  };
  const std::vector<Case> cases = {
      {"", {""}},        {"a", {"a"}},         {"a,b", {"a", "b"}},        {"a,", {"a", ""}},
      {",a", {"", "a"}}, {",,", {"", "", ""}}, {"1:10:lin", {"1:10:lin"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text, ','), c.parts) << c.text;
  EXPECT_EQ(Split("1:10:lin", ':'), (std::vector<std::string_view>{"1", "10", "lin"}));
}

TEST(AppendUtf8, EncodesEachLength) {
  struct Case {
    char32_t code;
    std::string bytes;
  };
  // Pairs such as 0x7FF and 0x800 sit on both sides of a change in length. For 0x0416 the high
  // bits are 0x10, giving 0xD0, and the low six are 0x16, giving 0x96.
  const std::vector<Case> cases = {
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x0416, "\xD0\x96"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x2591, "\xE2\x96\x91"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    // Starting from a non-empty string shows that the bytes are appended and do not replace what
    // was there.
    std::string out = "x";
    AppendUtf8(c.code, &out);
    EXPECT_EQ(out, "x" + c.bytes) << static_cast<unsigned long>(c.code);
  }
}

TEST(ShortestText, WritesTheShortestTextThatReadsBack) {
  struct Case {
    float value;
    std::string_view text;
  };
  // Shortest means just enough digits to single out the value: the smallest subnormal, about
  // 1.4e-45, needs only "1e-45".
  const std::vector<Case> cases = {
      {0.1f, "0.1"},
      {-0.0f, "-0"},
      {0.0f, "0"},
      {1e20f, "1e+20"},
      {12.5f, "12.5"},
      {3.4028235e38f, "3.4028235e+38"},
      {-1.17549435e-38f, "-1.1754944e-38"},
      {1.4e-45f, "1e-45"},
      {std::numeric_limits<float>::infinity(), "inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortestText(c.value), c.text);
    std::string out = "=";
    AppendShortestText(c.value, &out);
    EXPECT_EQ(out, "=" + std::string(c.text));
  }
}

TEST(ShortestText, ReadsBackToTheSameSingleAcrossTheRange) {
  // Every 4099th bit pattern of the finite singles, the longest texts among them included.
  for (std::uint64_t bits = 0; bits < 0x7F800000u; bits += 4099) {
    float x = 0.0f;
    const auto pattern = static_cast<std::uint32_t>(bits);
    std::memcpy(&x, &pattern, sizeof x);
    // The minus sign makes each text one character longer, which is the harder case for the length
    // limit.
    const std::string text = ShortestText(-x);
    ASSERT_LE(text.size(), kShortestTextLongest);
    float back = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(back, -x) << text;
  }
}

}  // namespace

}  // namespace kit
