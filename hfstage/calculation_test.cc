// The stage calculation of the core, called directly: the worked example, the edge cases of
// the steps, the six limit checks and the arithmetic faults as values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/formula.h"
#include "hfstage/core.h"
#include "hfstage/test_inputs.h"

namespace hfstage {
namespace {

using kit::ErrorNumber;
using kit::Single;

/// The value to four significant digits, trailing zeros kept ("1.020", "-2.528", "0.1825").
std::string FourDigits(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%#.4g", static_cast<double>(value));
  return text;
}

bool SameResults(const StageResults& a, const StageResults& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(StageCalculationTest, WorkedExampleOfRecordOneDigitForDigit) {
  const StageOutcome outcome = StageCalculation(WorkedExample());
  ASSERT_FALSE(outcome.fault);
  ASSERT_EQ(outcome.failed_check, LimitCheck::None);
  EXPECT_EQ(outcome.steps_run, kStageSteps);
  const StageResults& r = outcome.results;
  const struct {
    const char* name;
    float value;
    const char* text;
  } cases[] = {
      {"Q", r.Q, "0.4082"},     {"UK", r.UK, "24.77"},   {"IK", r.IK, "4.037"},
      {"IK0", r.IK0, "2.570"},  {"P0", r.P0, "71.96"},   {"eta", r.eta, "0.6948"},
      {"PD", r.PD, "21.96"},    {"RL", r.RL, "6.136"},   {"IB", r.IB, "1.815"},
      {"UB", r.UB, "2.597"},    {"EB", r.EB, "-2.528"},  {"RIN", r.RIN, "1.853"},
      {"XIN", r.XIN, "0.1825"}, {"PEX", r.PEX, "3.051"}, {"KP", r.KP, "16.39"},
  };
  for (const auto& c : cases) EXPECT_EQ(FourDigits(c.value), c.text) << c.name;
}

TEST(StageCalculationTest, WorkedExampleStoresTheExactSinglesTheScreenShows) {
  // The report of the worked example shows each stored single in full.
  const StageResults r = StageCalculation(WorkedExample()).results;
  EXPECT_EQ(r.PEX, 3.051296949386597f);
  EXPECT_EQ(r.KP, 16.386474609375f);
  EXPECT_EQ(r.P0, 71.96247863769531f);
  EXPECT_EQ(r.UK, 24.77033233642578f);
  EXPECT_EQ(r.EB, -2.528035163879395f);
  EXPECT_EQ(r.XIN, .182525247335434f);
}

TEST(StageCalculationTest, StepOneStoresTheProgramsPi) {
  StageResults results;
  ASSERT_FALSE(RunSteps(WorkedExample(), results, 1, 1).fault);
  EXPECT_EQ(results.PI, 3.14159f);
  EXPECT_EQ(results.PI, kPi);
}

// PI is 3.14159, not π: at T = 90 the angle is not quite a right angle, and α1 and γ1 miss
// 0.5 in the last places of the single.
TEST(StageCalculationTest, RightAngleWithTheProgramsPi) {
  StageResults s;
  const StepsOutcome steps = RunSteps(WorkedExample(), s, 1, 6);
  ASSERT_FALSE(steps.fault);
  EXPECT_EQ(steps.steps_run, 6);
  EXPECT_NEAR(s.alpha0, 0.31831, 1e-5);
  EXPECT_NEAR(s.alpha1, 0.50000024, 5e-9);
  EXPECT_NEAR(s.gamma1, 0.49999958, 5e-9);
  EXPECT_NE(s.alpha1, 0.5f);
  EXPECT_NE(s.gamma1, 0.5f);
}

TEST(StageCalculationTest, StraightAngleMakesThetaPiAndGpsiZero) {
  StageResults s;
  ASSERT_EQ(RunSteps(RecordInputs(1, 3E7f, 30.0f, 180.0f), s, 1, 12).failed_check,
            LimitCheck::None);
  EXPECT_EQ(s.theta, s.PI);
  EXPECT_EQ(s.psi, 0.0f);
  EXPECT_EQ(s.GPSI, 0.0f);
}

TEST(StageCalculationTest, LoadFactorOfExactlyOnePassesCheckOne) {
  StageInputs inputs = WorkedExample();
  inputs.transistor.S1 = 1.0f;
  inputs.transistor.E = 2.0f;
  StageResults s;
  ASSERT_FALSE(RunSteps(inputs, s, 1, 6).fault);
  inputs.P1 = static_cast<float>(s.alpha1) / 2;  // Q = 8·P1 / (α1·4) = 1 exactly
  const StepsOutcome steps = RunSteps(inputs, s, 1, 9);
  ASSERT_EQ(steps.failed_check, LimitCheck::None);
  EXPECT_EQ(steps.steps_run, 9);
  EXPECT_EQ(s.Q, 1.0f);
  EXPECT_EQ(s.UK, 0.5f * static_cast<float>(inputs.transistor.E));
}

TEST(StageCalculationTest, TheChecksFromTwoOnFailOnEquality) {
  struct Limit {
    Single TransistorValues::*limit;
    Single StageResults::*value;
    LimitCheck check;
    int step;
  };
  // clang-format off
  const Limit limits[] = {
      {&TransistorValues::U0, &StageResults::UKM, LimitCheck::CollectorVoltage, 13},
      {&TransistorValues::I6, &StageResults::IK0, LimitCheck::CollectorCurrent, 16},
      {&TransistorValues::P3, &StageResults::PD, LimitCheck::DissipatedPower, 20},
      {&TransistorValues::U3, &StageResults::UB, LimitCheck::BaseVoltage, 26},
      {&TransistorValues::I9, &StageResults::IB0, LimitCheck::BaseCurrent, 29},
  };
  // clang-format on
  for (const Limit& l : limits) {
    StageInputs inputs = WorkedExample();
    const StageOutcome passed = StageCalculation(inputs);
    ASSERT_EQ(passed.failed_check, LimitCheck::None);
    inputs.transistor.*l.limit = passed.results.*l.value;
    inputs.previous = passed.results;
    const StageOutcome failed = StageCalculation(inputs);
    EXPECT_EQ(failed.failed_check, l.check) << "step " << l.step;
    EXPECT_EQ(failed.steps_run, l.step);
    EXPECT_FALSE(failed.fault);
    // The report is not computed after a failed check.
    EXPECT_EQ(failed.report.output_power, 0.0f);
    // One single above the value, the check passes.
    inputs.transistor.*l.limit = std::nextafter(static_cast<float>(passed.results.*l.value), 1e30f);
    EXPECT_EQ(StageCalculation(inputs).failed_check, LimitCheck::None) << "step " << l.step;
  }
}

TEST(StageCalculationTest, LimitChecksOfTheTextsExamples) {
  const struct {
    StageInputs inputs;
    LimitCheck check;
    Single StageResults::*value;
    const char* text;
  } cases[] = {
      {RecordInputs(6, 3E7f, 50.0f, 90.0f), LimitCheck::LoadFactor, &StageResults::Q, "1.020"},
      {RecordInputs(7, 3E7f, 50.0f, 90.0f), LimitCheck::LoadFactor, &StageResults::Q, "1.020"},
      {RecordInputs(1, 3E7f, 50.0f, 70.0f), LimitCheck::BaseVoltage, &StageResults::UB, "6.069"},
  };
  for (const auto& c : cases) {
    const StageOutcome outcome = StageCalculation(c.inputs);
    EXPECT_EQ(outcome.failed_check, c.check) << c.inputs.TITLE;
    EXPECT_EQ(FourDigits(outcome.results.*c.value), c.text) << c.inputs.TITLE;
  }
}

// A zero or a large value in one parameter that a limit check guards: the check fails at its
// step, whatever the other values.
TEST(StageCalculationTest, EachLimitCheckFailsOnItsOwnLimit) {
  const struct {
    Single TransistorValues::*limit;
    float value;
    LimitCheck check;
  } cases[] = {
      {&TransistorValues::S1, 0.01f, LimitCheck::LoadFactor},  // RS = 100 ohm: Q far above 1
      {&TransistorValues::U0, 0.0f, LimitCheck::CollectorVoltage},
      {&TransistorValues::I6, 0.0f, LimitCheck::CollectorCurrent},
      {&TransistorValues::P3, 0.0f, LimitCheck::DissipatedPower},
      {&TransistorValues::U3, 0.0f, LimitCheck::BaseVoltage},
      {&TransistorValues::I9, 0.0f, LimitCheck::BaseCurrent},
  };
  for (const auto& c : cases) {
    StageInputs inputs = WorkedExample();
    inputs.transistor.*c.limit = c.value;
    const StageOutcome outcome = StageCalculation(inputs);
    EXPECT_EQ(outcome.failed_check, c.check) << static_cast<int>(c.check);
    EXPECT_FALSE(outcome.fault);
  }
}

TEST(StageCalculationTest, RepeatingGivesTheSameResults) {
  StageInputs inputs = WorkedExample();
  const StageOutcome first = StageCalculation(inputs);
  ASSERT_EQ(first.failed_check, LimitCheck::None);
  inputs.previous = first.results;
  EXPECT_TRUE(SameResults(first.results, StageCalculation(inputs).results));
}

TEST(StageCalculationTest, FailedCheckLeavesTheLaterResultsOfThePreviousRun) {
  StageInputs inputs = WorkedExample();
  const StageResults before = StageCalculation(inputs).results;
  inputs.previous = before;
  inputs.T = 70.0f;
  const StageOutcome failed = StageCalculation(inputs);
  ASSERT_EQ(failed.failed_check, LimitCheck::BaseVoltage);
  const StageResults& s = failed.results;
  EXPECT_NE(s.UK, before.UK);
  EXPECT_NE(s.UB, before.UB);
  EXPECT_EQ(s.IB0, before.IB0);
  EXPECT_EQ(s.EB, before.EB);
  EXPECT_EQ(s.RIN, before.RIN);
  EXPECT_EQ(s.KP, before.KP);
  // In a fresh run the later results are still 0.
  inputs.previous = StageResults{};
  EXPECT_EQ(StageCalculation(inputs).results.KP, 0.0f);
}

// The parameters of the typical mode are read only by the search, and the title by nothing.
TEST(StageCalculationTest, TypicalModeAndTitleDoNotChangeTheResults) {
  const StageResults example = StageCalculation(WorkedExample()).results;
  StageInputs inputs = WorkedExample();
  inputs.TITLE = "X";
  inputs.transistor.F2 = 0.0f;
  inputs.transistor.K1 = 0.0f;
  inputs.transistor.P4 = 0.0f;
  EXPECT_TRUE(SameResults(StageCalculation(inputs).results, example));
}

TEST(StageCalculationTest, ZeroFrequencyHasNoInputReactance) {
  const StageOutcome outcome = StageCalculation(RecordInputs(1, 0.0f, 50.0f, 90.0f));
  ASSERT_FALSE(outcome.fault);
  ASSERT_EQ(outcome.failed_check, LimitCheck::None);
  EXPECT_EQ(outcome.results.XIN, 0.0f);
}

/// A change of the worked example's inputs that leads into an arithmetic fault.
struct FaultCase {
  const char* name;
  void (*change)(StageInputs&);
  ErrorNumber number;
  const char* step;
};

TEST(StageCalculationTest, ArithmeticFaultsComeBackWithTheirStep) {
  // clang-format off
  const FaultCase cases[] = {
      {"nothing entered", [](StageInputs& s) { s = StageInputs{}; }, ErrorNumber::DivisionByZero,
       "ST03"},
      {"S1 = 0", [](StageInputs& s) { s.transistor.S1 = 0.0f; }, ErrorNumber::DivisionByZero,
       "ST03"},
      {"T = 0", [](StageInputs& s) { s.T = 0.0f; }, ErrorNumber::DivisionByZero, "ST04"},
      // So small an angle that cos θ is 1 in extended precision: 0/0 as for T = 0.
      {"T = 1E-10", [](StageInputs& s) { s.T = 1E-10f; }, ErrorNumber::DivisionByZero, "ST04"},
      {"E = 0", [](StageInputs& s) { s.transistor.E = 0.0f; }, ErrorNumber::DivisionByZero,
       "ST07"},
      {"P1 = 0", [](StageInputs& s) { s.P1 = 0.0f; }, ErrorNumber::DivisionByZero, "ST18"},
      {"F1 = 0", [](StageInputs& s) { s.transistor.F1 = 0.0f; }, ErrorNumber::DivisionByZero,
       "ST22"},
      {"C = 0", [](StageInputs& s) { s.transistor.C = 0.0f; }, ErrorNumber::DivisionByZero,
       "ST22"},
      {"B = 0", [](StageInputs& s) { s.transistor.B = 0.0f; }, ErrorNumber::DivisionByZero,
       "ST24"},
      // UK is about E, IK about 2·P1 / E: RL = UK / IK is too large for a single.
      {"E = 1E30",
       [](StageInputs& s) {
         s.transistor.E = 1E30f;
         s.transistor.U0 = 3E38f;
       },
       ErrorNumber::Overflow, "ST21"},
  };
  // clang-format on
  for (const FaultCase& c : cases) {
    StageInputs inputs = WorkedExample();
    c.change(inputs);
    const StageOutcome outcome = StageCalculation(inputs);
    ASSERT_TRUE(outcome.fault) << c.name;
    EXPECT_EQ(outcome.fault->number, c.number) << c.name;
    EXPECT_EQ(outcome.fault->step.view(), c.step) << c.name;
    EXPECT_EQ(outcome.fault->place, FaultPlace::Calculation) << c.name;
    EXPECT_EQ(outcome.failed_check, LimitCheck::None) << c.name;
    EXPECT_EQ(outcome.report.output_power, 0.0f) << c.name;
    // The steps before the faulty one ran to the end.
    EXPECT_EQ(outcome.steps_run + 1, std::stoi(std::string(c.step).substr(2))) << c.name;
  }
}

// A0 and PEX are results that no realistic input drives to exactly 0: steps 31 and 37 are
// run on their own with a zero stored.
TEST(StageCalculationTest, ZeroResultDivisorsFaultAtTheirStep) {
  const struct {
    int step;
    Single StageResults::*divisor;
    const char* code;
  } cases[] = {
      {31, &StageResults::A0, "ST31"},
      {37, &StageResults::PEX, "ST37"},
  };
  for (const auto& c : cases) {
    StageResults results;
    ASSERT_FALSE(RunSteps(WorkedExample(), results, 1, c.step - 1).fault);
    results.*c.divisor = 0.0f;
    const StepsOutcome steps = RunSteps(WorkedExample(), results, c.step, c.step);
    ASSERT_TRUE(steps.fault) << c.code;
    EXPECT_EQ(steps.fault->number, ErrorNumber::DivisionByZero) << c.code;
    EXPECT_EQ(steps.fault->step.view(), c.code);
    EXPECT_EQ(steps.steps_run, 0);
  }
}

// A fault leaves nothing behind: the next call on good inputs gives the worked example.
TEST(StageCalculationTest, AFaultDoesNotLeakIntoTheNextCall) {
  const StageResults example = StageCalculation(WorkedExample()).results;
  StageInputs bad = WorkedExample();
  bad.transistor.B = 0.0f;
  ASSERT_TRUE(StageCalculation(bad).fault);
  // A flag left raised by someone else's formula is not this call's fault either.
  volatile float zero = 0.0f;
  volatile float raised = 1.0f / zero;
  static_cast<void>(raised);
  const StageOutcome outcome = StageCalculation(WorkedExample());
  EXPECT_FALSE(outcome.fault);
  EXPECT_TRUE(SameResults(outcome.results, example));
}

}  // namespace
}  // namespace hfstage
