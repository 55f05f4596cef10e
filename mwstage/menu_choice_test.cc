#include "mwstage/menu_choice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

namespace {

struct ChoiceCase {
  float typed;
  std::optional<int> method;  // four options, falls through to 1
  std::optional<int> action;  // five options, falls through to 4
};

// Halves go to the even neighbour; 0 and 6..255 fall through; below 0 or above 255 nothing.
constexpr ChoiceCase kCases[] = {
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

TEST(MenuOption, FollowsTheChoiceRule) {
  for (const ChoiceCase& c : kCases) {
    EXPECT_EQ(MenuOption(c.typed, 4, 1), c.method) << "method menu, typed " << c.typed;
    EXPECT_EQ(MenuOption(c.typed, 5, 4), c.action) << "action menu, typed " << c.typed;
  }
}

// The error display goes to stdout; the death test sends it to stderr to read it.
TEST(ChooseOptionDeathTest, OutOfRangeEndsWithTheErrorDisplay) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        ChooseOption(-0.6f, 5, 4);
      },
      ::testing::ExitedWithCode(255), "Illegal function call in module .* at address MENU");
  EXPECT_EQ(ChooseOption(3.5f, 4, 1), 4);
}

}  // namespace
