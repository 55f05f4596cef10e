#include "console/entry.h"

#include <gtest/gtest.h>

#include <string>

namespace kit {

namespace {

struct NumberCase {
  std::string line;
  NumberVerdict verdict;
  float value;
};

constexpr NumberVerdict kOk = NumberVerdict::Accepted;
constexpr NumberVerdict kRefused = NumberVerdict::Refused;
constexpr NumberVerdict kOverflow = NumberVerdict::Overflow;

TEST(ReadMicrowaveNumber, TakesOneDecimalNumberAndNothingElse) {
  // clang-format off
  const NumberCase cases[] = {
      {"  12.5  ", kOk, 12.5f},   {"", kOk, 0.0f},          {"   ", kOk, 0.0f},
      {"\t2E9\t", kOk, 2e9f},     {"1D3", kOk, 1000.0f},    {"-.5", kOk, -0.5f},
      {"+3.", kOk, 3.0f},         {"65E-12", kOk, 65e-12f}, {"1e-99", kOk, 0.0f},
      {"1,2", kRefused, 0},       {"abc", kRefused, 0},     {"12x", kRefused, 0},
      {"1 2", kRefused, 0},       {".", kRefused, 0},       {"-", kRefused, 0},
      {"1E", kRefused, 0},        {"&H10", kRefused, 0},    {"5!", kRefused, 0},
      {std::string("1\0", 2), kRefused, 0},
      {"1E99", kOverflow, 0},     {"-1E39", kOverflow, 0},  {"3.4028235E38", kOk, 3.4028235e38f},
  };
  // clang-format on
  for (const NumberCase& c : cases) {
    const NumberEntry entry = ReadMicrowaveNumber(c.line);
    EXPECT_EQ(entry.verdict, c.verdict) << "[" << c.line << "]";
    if (c.verdict == kOk) {
      EXPECT_EQ(entry.value, c.value) << "[" << c.line << "]";
    }
  }
}

TEST(ReadMicrowaveNumber, RoundsALongMantissaOnceToTheNearestSingle) {
  const std::string digits(10000, '1');
  EXPECT_EQ(ReadMicrowaveNumber("0." + digits).value, 0.11111111f);
  EXPECT_EQ(ReadMicrowaveNumber(digits).verdict, kOverflow);
}

TEST(ReadHighFrequencyNumber, TakesTheFirstItemAndIgnoresTheRest) {
  // clang-format off
  const NumberCase cases[] = {
      {"abc", kOk, 0.0f},   {"", kOk, 0.0f},       {"12x", kOk, 12.0f},
      {"&H10", kOk, 16.0f}, {"&hff", kOk, 255.0f}, {"&O17", kOk, 15.0f},
      {"&Q17", kOk, 15.0f}, {"&B101", kOk, 5.0f},  {"  -2.5E3,7", kOk, -2500.0f},
      {"1E", kOk, 1.0f},    {"1D2", kOk, 100.0f},  {"&H", kOk, 0.0f},
      {"&X12", kOk, 0.0f},  {"1E99", kOverflow, 0}, {".5.5", kOk, 0.5f},
  };
  // clang-format on
  for (const NumberCase& c : cases) {
    const NumberEntry entry = ReadHighFrequencyNumber(c.line);
    EXPECT_EQ(entry.verdict, c.verdict) << "[" << c.line << "]";
    if (c.verdict == kOk) {
      EXPECT_EQ(entry.value, c.value) << "[" << c.line << "]";
    }
  }
  EXPECT_EQ(ReadHighFrequencyNumber("&H" + std::string(100, 'F')).verdict, kOverflow);
}

TEST(ReadMicrowaveText, TakesAQuotedOrAnUnquotedText) {
  EXPECT_EQ(ReadMicrowaveText("  2Т909А  ").text, "2Т909А");
  EXPECT_EQ(ReadMicrowaveText("\"  A B  \"").text, "  A B  ");
  EXPECT_EQ(ReadMicrowaveText("\"open").text, "open");
  EXPECT_EQ(ReadMicrowaveText("").text, "");
  EXPECT_TRUE(ReadMicrowaveText("\"x\"  ").accepted);
  EXPECT_FALSE(ReadMicrowaveText("a,b").accepted);
  EXPECT_FALSE(ReadMicrowaveText("\"a\"b").accepted);
}

TEST(ReadHighFrequencyText, TakesTheFirstItem) {
  EXPECT_EQ(ReadHighFrequencyText(" KT920A , more").text, "KT920A");
  EXPECT_EQ(ReadHighFrequencyText("\"A, B\" rest").text, "A, B");
  EXPECT_EQ(ReadHighFrequencyText("").text, "");
}

}  // namespace

}  // namespace kit
