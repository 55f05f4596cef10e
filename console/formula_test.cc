#include "console/formula.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <type_traits>

namespace {

TEST(Single, EvaluatesInExtendedPrecisionAndStoresOnce) {
  const Single a = 16777216.0f;  // 2^24: a + 1 is not a single, (a + 1) - a is 1 in long double
  const Single one = 1.0f;
  static_assert(std::is_same_v<decltype(a + one), long double>);
  Single r;
  r = a + one - a;
  EXPECT_EQ(static_cast<float>(r), 1.0f);
  r = 2 * one / 3;
  EXPECT_EQ(static_cast<float>(r), static_cast<float>(2.0L / 3.0L));
}

TEST(Single, ConstantsAreSinglesOfTheirDecimal) {
  const Single x = 1.0f;
  Single r;
  r = x * 0.7f;
  EXPECT_EQ(static_cast<float>(r), 0.7f);
}

using FormulaDeathTest = ::testing::Test;

// The error display goes to stdout; the death tests send it to stderr to read it.
#define EXPECT_FAULT(statement, text)                                                    \
  EXPECT_EXIT(                                                                           \
      {                                                                                  \
        dup2(2, 1);                                                                      \
        statement;                                                                       \
      },                                                                                 \
      ::testing::ExitedWithCode(255), text " in module CONSOLE at address T1")

// Values the compiler cannot see, so that every formula is computed when the program runs.
volatile float g_zero = 0.0f, g_one = 1.0f, g_big = 3e38f, g_minus = -1.0f;

TEST(FormulaDeathTest, FaultsEndTheProgramThroughTheErrorDisplay) {
  const Single zero = g_zero, one = g_one, big = g_big, minus = g_minus;
  Single r;
  AtStep("T1");
  EXPECT_FAULT(r = one / zero, "Division by zero");
  EXPECT_FAULT(r = zero / zero, "Division by zero");
  EXPECT_FAULT(r = big * big, "Overflow");
  EXPECT_FAULT(r = Sqrt(minus), "Illegal function call");
  EXPECT_FAULT(r = Log(zero), "Illegal function call");
  EXPECT_FAULT(
      {
        if (one / zero > 1.0L) g_zero = 2.0f;
        CheckFaults();
      },
      "Division by zero");
}

TEST(Single, AFaultFreeFormulaLeavesNoFaultBehind) {
  const Single four = 4.0f;
  Single r;
  r = Sqrt(four) / 2;
  EXPECT_EQ(static_cast<float>(r), 1.0f);
  CheckFaults();
  SUCCEED();
}

}  // namespace
