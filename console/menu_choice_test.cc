#include "console/menu_choice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "console/console.h"

namespace kit {
namespace {

struct ChoiceCase {
  float typed;
  std::optional<int> method;  // four options, falls through to 1
  std::optional<int> action;  // five options, falls through to 4
};

// Halves go to the even neighbour; 0 and 6..255 fall through; below 0 or above 255 nothing.
// clang-format off
constexpr ChoiceCase kMicrowaveCases[] = {
    {1.0f, 1, 1},        {2.0f, 2, 2},        {3.0f, 3, 3},
    {4.0f, 4, 4},        {5.0f, 1, 5},        {6.0f, 1, 4},
    {0.0f, 1, 4},        {0.4f, 1, 4},        {0.5f, 1, 4},
    {0.6f, 1, 1},        {1.5f, 2, 2},        {2.5f, 2, 2},
    {3.5f, 4, 4},        {4.5f, 4, 4},        {5.5f, 1, 4},
    {-0.4f, 1, 4},       {-0.5f, 1, 4},       {255.0f, 1, 4},
    {254.5f, 1, 4},      {-0.6f, std::nullopt, std::nullopt},
    {-1.0f, std::nullopt, std::nullopt},      {255.5f, std::nullopt, std::nullopt},
    {256.0f, std::nullopt, std::nullopt},     {40000.0f, std::nullopt, std::nullopt},
    {1e30f, std::nullopt, std::nullopt},      {-1e30f, std::nullopt, std::nullopt},
};
// clang-format on

// The same rule over a 16-bit range: negative numbers fall through as well.
// clang-format off
constexpr ChoiceCase kHighFrequencyCases[] = {
    {1.0f, 1, 1},       {2.0f, 2, 2},          {3.0f, 3, 3},        {4.0f, 4, 4},
    {5.0f, 1, 5},       {0.0f, 1, 4},          {-3.0f, 1, 4},       {7.0f, 1, 4},
    {6.0f, 1, 4},       {4.5f, 4, 4},          {3.5f, 4, 4},        {2.5f, 2, 2},
    {0.5f, 1, 4},       {-0.5f, 1, 4},         {1.49f, 1, 1},       {1.51f, 2, 2},
    {5.5f, 1, 4},       {4.6f, 1, 5},          {32767.0f, 1, 4},    {-32768.0f, 1, 4},
    {-32768.5f, 1, 4},  {32767.5f, {}, {}},    {32768.0f, {}, {}},  {-32769.0f, {}, {}},
    {1e30f, {}, {}},    {-1e30f, {}, {}},
};
// clang-format on

TEST(MenuOption, FollowsTheChoiceRuleOfEachRange) {
  for (const ChoiceCase& c : kMicrowaveCases) {
    EXPECT_EQ(MenuOption(c.typed, 4, 1, kMicrowaveMenu), c.method) << "microwave, " << c.typed;
    EXPECT_EQ(MenuOption(c.typed, 5, 4, kMicrowaveMenu), c.action) << "microwave, " << c.typed;
  }
  for (const ChoiceCase& c : kHighFrequencyCases) {
    EXPECT_EQ(MenuOption(c.typed, 4, 1, kHighFrequencyMenu), c.method) << "HF, " << c.typed;
    EXPECT_EQ(MenuOption(c.typed, 5, 4, kHighFrequencyMenu), c.action) << "HF, " << c.typed;
  }
}

// The error display goes to stdout; the death test sends it to stderr to read it.
TEST(ChooseOptionDeathTest, OutOfRangeEndsWithTheRangesError) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        ChooseOption(-0.6f, 5, 4, kMicrowaveMenu);
      },
      ::testing::ExitedWithCode(255), "Illegal function call in module .* at address MENU");
  EXPECT_EXIT(
      {
        dup2(2, 1);
        ChooseOption(32768.0f, 5, 4, kHighFrequencyMenu);
      },
      ::testing::ExitedWithCode(255), "Overflow in module .* at address MENU");
  EXPECT_EQ(ChooseOption(3.5f, 4, 1, kMicrowaveMenu), 4);
}

}  // namespace
}  // namespace kit
