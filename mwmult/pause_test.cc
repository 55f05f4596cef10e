/*
 * Checks that PauseCommand drops trailing blanks and tabs, keeps leading ones, and returns nothing
 * when fewer than two characters remain.
 */
#include "mwmult/pause.h"

#include <gtest/gtest.h>

using mwmult::PauseCommand;

namespace {

TEST(PauseCommandTest, TwoOrMoreCharactersAreACommand) {
  EXPECT_EQ(PauseCommand(""), "");
  EXPECT_EQ(PauseCommand("x"), "");
  EXPECT_EQ(PauseCommand("x \t "), "");
  EXPECT_EQ(PauseCommand("ab"), "ab");
  EXPECT_EQ(PauseCommand("ls -l  \t"), "ls -l");
  EXPECT_EQ(PauseCommand("  x"), "  x");
}

}  // namespace
