#include "hfstage/calculation.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "console/console.h"
#include "console/formula.h"
#include "hfstage/catalogue.h"
#include "hfstage/run_state.h"

using namespace kit;

namespace {

/// A fresh run state holding catalogue record `record` and the conditions F, P1, T.
void Prepare(int record, float F, float P1, float T) {
  State() = RunState{};
  ClearFaults();
  for (int k = 1; k <= record; ++k) ReadRecord();
  State().F = F;
  State().P1 = P1;
  State().T = T;
}

/// Runs steps 1 to `last` one by one; returns the first failed check, or 0.
int RunSteps(int last) {
  for (int number = 1; number <= last; ++number) {
    if (const int failed = StageStep(number); failed != 0) return failed;
  }
  return 0;
}

/// Expects `value` to agree with `text` to the four significant digits the text gives.
void ExpectFourDigits(float value, double text, const char* name) {
  EXPECT_NEAR(value, text, std::fabs(text) * 5e-4) << name;
}

StageResults Results() { return static_cast<const StageResults&>(State()); }

bool SameResults(const StageResults& a, const StageResults& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(StageCalculationTest, WorkedExampleOfRecordOne) {
  Prepare(1, 3E7f, 50.0f, 90.0f);
  ASSERT_EQ(StageCalculation(), 0);
  const RunState& s = State();
  ExpectFourDigits(s.Q, 0.4082, "Q");
  ExpectFourDigits(s.UK, 24.77, "UK");
  ExpectFourDigits(s.IK, 4.037, "IK");
  ExpectFourDigits(s.IK0, 2.570, "IK0");
  ExpectFourDigits(s.P0, 71.96, "P0");
  ExpectFourDigits(s.eta, 0.6948, "eta");
  ExpectFourDigits(s.PD, 21.96, "PD");
  ExpectFourDigits(s.RL, 6.136, "RL");
  ExpectFourDigits(s.IB, 1.815, "IB");
  ExpectFourDigits(s.UB, 2.597, "UB");
  ExpectFourDigits(s.EB, -2.528, "EB");
  ExpectFourDigits(s.RIN, 1.853, "RIN");
  ExpectFourDigits(s.XIN, 0.1825, "XIN");
  ExpectFourDigits(s.PEX, 3.051, "PEX");
  ExpectFourDigits(s.KP, 16.39, "KP");
}

// PI is 3.14159, not π: at T = 90 the angle is not quite a right angle, and α1 and γ1 miss
// 0.5 in the last places of the single.
TEST(StageCalculationTest, RightAngleWithTheProgramsPi) {
  Prepare(1, 3E7f, 50.0f, 90.0f);
  ASSERT_EQ(RunSteps(6), 0);
  const RunState& s = State();
  EXPECT_NEAR(s.alpha0, 0.31831, 1e-5);
  EXPECT_NEAR(s.alpha1, 0.50000024, 5e-9);
  EXPECT_NEAR(s.gamma1, 0.49999958, 5e-9);
  EXPECT_NE(s.alpha1, 0.5f);
  EXPECT_NE(s.gamma1, 0.5f);
}

TEST(StageCalculationTest, StraightAngleMakesThetaPiAndGpsiZero) {
  Prepare(1, 3E7f, 30.0f, 180.0f);
  ASSERT_EQ(RunSteps(12), 0);
  const RunState& s = State();
  EXPECT_EQ(s.theta, s.PI);
  EXPECT_EQ(s.psi, 0.0f);
  EXPECT_EQ(s.GPSI, 0.0f);
}

TEST(StageCalculationTest, LoadFactorOfExactlyOnePassesCheckOne) {
  Prepare(1, 3E7f, 50.0f, 90.0f);
  RunState& s = State();
  s.S1 = 1.0f;
  s.E = 2.0f;
  ASSERT_EQ(RunSteps(6), 0);
  s.P1 = static_cast<float>(s.alpha1) / 2;  // Q = 8·P1 / (α1·4) = 1 exactly
  ASSERT_EQ(RunSteps(9), 0);
  EXPECT_EQ(s.Q, 1.0f);
  EXPECT_EQ(s.UK, 0.5f * static_cast<float>(s.E));
}

TEST(StageCalculationTest, TheChecksFromTwoOnFailOnEquality) {
  struct Limit {
    Single TransistorValues::*limit;
    Single StageResults::*value;
    int check;
  };
  const Limit limits[] = {
      {&TransistorValues::U0, &StageResults::UKM, 2},
      {&TransistorValues::I6, &StageResults::IK0, 3},
      {&TransistorValues::P3, &StageResults::PD, 4},
      {&TransistorValues::U3, &StageResults::UB, 5},
      {&TransistorValues::I9, &StageResults::IB0, 6},
  };
  for (const Limit& l : limits) {
    Prepare(1, 3E7f, 50.0f, 90.0f);
    ASSERT_EQ(StageCalculation(), 0);
    RunState& s = State();
    s.*l.limit = s.*l.value;
    EXPECT_EQ(StageCalculation(), l.check) << "check " << l.check;
  }
}

TEST(StageCalculationTest, LimitChecksOfTheTextsExamples) {
  Prepare(6, 3E7f, 50.0f, 90.0f);
  EXPECT_EQ(StageCalculation(), 1);
  ExpectFourDigits(State().Q, 1.020, "Q of record 6");
  Prepare(7, 3E7f, 50.0f, 90.0f);
  EXPECT_EQ(StageCalculation(), 1);
  ExpectFourDigits(State().Q, 1.020, "Q of record 7");
  Prepare(1, 3E7f, 50.0f, 70.0f);
  EXPECT_EQ(StageCalculation(), 5);
  ExpectFourDigits(State().UB, 6.069, "UB at T = 70");
}

TEST(StageCalculationTest, RepeatingGivesTheSameResults) {
  Prepare(1, 3E7f, 50.0f, 90.0f);
  ASSERT_EQ(StageCalculation(), 0);
  const StageResults first = Results();
  ASSERT_EQ(StageCalculation(), 0);
  EXPECT_TRUE(SameResults(first, Results()));
}

TEST(StageCalculationTest, FailedCheckLeavesTheLaterResultsOfThePreviousRun) {
  Prepare(1, 3E7f, 50.0f, 90.0f);
  ASSERT_EQ(StageCalculation(), 0);
  const StageResults before = Results();
  State().T = 70.0f;
  ASSERT_EQ(StageCalculation(), 5);
  const RunState& s = State();
  EXPECT_NE(s.UK, before.UK);
  EXPECT_NE(s.UB, before.UB);
  EXPECT_EQ(s.IB0, before.IB0);
  EXPECT_EQ(s.EB, before.EB);
  EXPECT_EQ(s.RIN, before.RIN);
  EXPECT_EQ(s.KP, before.KP);
}

/// A change of the worked example's inputs that leads into an arithmetic fault, and the
/// error display the program must end with.
struct FaultCase {
  const char* name;
  void (*change)(RunState&);
  const char* display;
};

/// Runs the worked example up to step `step`, stores 0 in `divisor` and runs that step.
void WithStepAlone(int step, Single StageResults::*divisor) {
  Prepare(1, 3E7f, 50.0f, 90.0f);
  RunSteps(step - 1);
  State().*divisor = 0.0f;
  StageStep(step);
}

TEST(StageCalculationDeathTest, ArithmeticFaultsEndTheProgramAtTheirStep) {
  const FaultCase cases[] = {
      {"nothing entered", [](RunState& s) { s = RunState{}; }, "Error 11  at pgm-ctr:ST03"},
      {"S1 = 0", [](RunState& s) { s.S1 = 0.0f; }, "Error 11  at pgm-ctr:ST03"},
      {"T = 0", [](RunState& s) { s.T = 0.0f; }, "Error 11  at pgm-ctr:ST04"},
      // So small an angle that cos θ is 1 in extended precision: 0/0 as for T = 0.
      {"T = 1E-10", [](RunState& s) { s.T = 1E-10f; }, "Error 11  at pgm-ctr:ST04"},
      {"E = 0", [](RunState& s) { s.E = 0.0f; }, "Error 11  at pgm-ctr:ST07"},
      {"P1 = 0", [](RunState& s) { s.P1 = 0.0f; }, "Error 11  at pgm-ctr:ST18"},
      {"F1 = 0", [](RunState& s) { s.F1 = 0.0f; }, "Error 11  at pgm-ctr:ST22"},
      {"C = 0", [](RunState& s) { s.C = 0.0f; }, "Error 11  at pgm-ctr:ST22"},
      {"B = 0", [](RunState& s) { s.B = 0.0f; }, "Error 11  at pgm-ctr:ST24"},
      // UK is about E, IK about 2·P1 / E: RL = UK / IK is too large for a single.
      {"E = 1E30", [](RunState& s) { s.E = 1E30f, s.U0 = 3E38f; }, "Error 6  at pgm-ctr:ST21"},
  };
  for (const FaultCase& c : cases) {
    EXPECT_EXIT(
        {
          dup2(STDERR_FILENO, STDOUT_FILENO);
          StartConsole({"hfstage", "HFSTAGE", Profile::HighFrequency});
          Prepare(1, 3E7f, 50.0f, 90.0f);
          c.change(State());
          try {
            StageCalculation();
          } catch (const ArithmeticFault& fault) {
            RunTimeError(fault);
          }
        },
        ::testing::ExitedWithCode(255), c.display)
        << c.name;
  }
}

// A0 and PEX are results that no realistic input drives to exactly 0: steps 31 and 37 are
// run on their own with a zero stored.
TEST(StageCalculationDeathTest, ZeroResultDivisorsEndTheProgramAtTheirStep) {
  const struct {
    int step;
    Single StageResults::*divisor;
    const char* display;
  } cases[] = {
      {31, &StageResults::A0, "Error 11  at pgm-ctr:ST31"},
      {37, &StageResults::PEX, "Error 11  at pgm-ctr:ST37"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          dup2(STDERR_FILENO, STDOUT_FILENO);
          StartConsole({"hfstage", "HFSTAGE", Profile::HighFrequency});
          try {
            WithStepAlone(c.step, c.divisor);
          } catch (const ArithmeticFault& fault) {
            RunTimeError(fault);
          }
        },
        ::testing::ExitedWithCode(255), c.display)
        << "step " << c.step;
  }
}

}  // namespace
