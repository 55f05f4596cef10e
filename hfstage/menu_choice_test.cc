/*
 * Runs one table of typed numbers through MenuOption for two menu shapes, covering halves, both
 * range limits and refused values.
 */
#include "hfstage/menu_choice.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct ChoiceCase {
  float typed;
  std::optional<int> method;  // 4 options, other values search (option 1)
  std::optional<int> action;  // 5 options, other values ask for E and C (option 4)
};

TEST(MenuOptionTest, RoundsHalvesToEvenAndSendsOtherValuesToTheLastRow) {
  // -32768.5 rounds to the even -32768 and stays in range, while 32767.5 rounds to the even 32768
  // and is refused, shown by empty braces. 5.5 becomes 6, past both menus.
  const ChoiceCase cases[] = {
      {1.0f, 1, 1},       {2.0f, 2, 2},          {3.0f, 3, 3},        {4.0f, 4, 4},
      {5.0f, 1, 5},       {0.0f, 1, 4},          {-3.0f, 1, 4},       {7.0f, 1, 4},
      {6.0f, 1, 4},       {4.5f, 4, 4},          {3.5f, 4, 4},        {2.5f, 2, 2},
      {0.5f, 1, 4},       {-0.5f, 1, 4},         {1.49f, 1, 1},       {1.51f, 2, 2},
      {5.5f, 1, 4},       {4.6f, 1, 5},          {32767.0f, 1, 4},    {-32768.0f, 1, 4},
      {-32768.5f, 1, 4},  {32767.5f, {}, {}},    {32768.0f, {}, {}},  {-32769.0f, {}, {}},
      {1e30f, {}, {}},    {-1e30f, {}, {}},
  };
  for (const ChoiceCase& c : cases) {
    EXPECT_EQ(MenuOption(c.typed, 4, 1), c.method) << "typed " << c.typed;
    EXPECT_EQ(MenuOption(c.typed, 5, 4), c.action) << "typed " << c.typed;
  }
}

}  // namespace
