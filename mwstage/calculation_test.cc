// The stage calculations of the core, called directly: the worked examples, the warnings, the
// supply raise, the carried state and the faults.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "mwstage/catalogue.h"
#include "mwstage/core.h"

namespace mwstage {
namespace {

using kit::ErrorNumber;

/// A fresh run's inputs for catalogue record `k` at F and P1 with the bias U4.
StageInputs FirstCalculationOf(int k, float F, float P1, float U4 = 0.0f) {
  return {ParametersOf(CatalogueRecord(k), U4), F, P1, CarriedState{}};
}

/// A figure of a worked example: the quantity, its value in the outcome, the figure.
struct Figure {
  const char* quantity;
  float value;
  float figure;  // to four significant digits
};

void ExpectFigures(const std::vector<Figure>& figures) {
  for (const Figure& f : figures) {
    EXPECT_NEAR(f.value, f.figure, std::fabs(f.figure) * 6E-4f) << f.quantity;
  }
}

std::vector<Warning> WarningsOf(const StageOutcome& o) {
  return {o.warnings().begin(), o.warnings().end()};
}

// Record 15 at 4 GHz and 2 W. The report's values are those of the example's figures:
// PEX·KP, U1/(ξ·U0 + U0), U2/|UB|, P2/PD, T − (T − 40)·PD/P2 and UK/U0.
TEST(CommonBaseCalculation, WorkedExampleOfRecord15) {
  const StageOutcome o = CommonBaseCalculation(FirstCalculationOf(15, 4E9f, 2));
  ASSERT_FALSE(o.fault);
  EXPECT_EQ(o.scheme, Scheme::CommonBase);
  EXPECT_EQ(static_cast<float>(o.PI), kCommonBasePi);
  EXPECT_TRUE(o.supply_raised);
  EXPECT_EQ(static_cast<float>(o.transistor.U0), 12.6f + 1 + 1 + 1 + 1 + 1 + 1);
  EXPECT_EQ(static_cast<float>(o.transistor.U3), 0.7f);
  EXPECT_EQ(static_cast<float>(o.results.QB), 0.0f);
  EXPECT_EQ(WarningsOf(o), (std::vector<Warning>{Warning::CriticalRegimeUnreachable,
                                                 Warning::HeavyThermalRegime}));
  const StageResults& r = o.results;
  const ReportValues& v = o.report;
  // clang-format off
  ExpectFigures({
      {"FR", r.FR, 0.6154f},    {"xi", r.xi, 0.6064f},       {"UK", r.UK, 6.4f},
      {"RL", r.RL, 10.24f},     {"IK", r.IK, 0.6315f},       {"gamma1", r.gamma1, 0.4347f},
      {"theta", r.theta, 83.47f}, {"IB", r.IB, 1.584f},      {"UB", r.UB, -1.941f},
      {"RIN", r.RIN, 1.411f},   {"XIN", r.XIN, 16.24f},      {"KP", r.KP, 1.13f},
      {"IK0", r.IK0, 0.3861f},  {"P0", r.P0, 7.182f},        {"eta", r.eta, 0.2785f},
      {"PEX", r.PEX, 1.771f},   {"PD", r.PD, 6.953f},        {"RN", r.RN, 19.67f},
      {"XN", r.XN, -7.839f},
      {"output power", v.output_power, 2.0f},
      {"collector reserve", v.collector_reserve, 25 / (0.6064f * 18.6f + 18.6f)},
      {"base reserve", v.base_reserve, 2.5f / 1.941f},
      {"dissipation reserve", v.dissipation_reserve, 3 / 6.953f},
      {"case temperature", v.case_temperature, 150 - 110 * 6.953f / 3},
      {"regime stress", v.regime_stress, 6.4f / 18.6f},
  });
  // clang-format on
  // The collector reserve uses ξ, not the cut-back UK: at most 1.
  EXPECT_LT(v.collector_reserve, 1.0f);
}

TEST(CommonEmitterCalculation, WorkedExampleOfRecord1) {
  const StageOutcome o = CommonEmitterCalculation(FirstCalculationOf(1, 3E8f, 2));
  ASSERT_FALSE(o.fault);
  EXPECT_EQ(o.scheme, Scheme::CommonEmitter);
  EXPECT_EQ(static_cast<float>(o.PI), kStartPi);  // not reset here
  EXPECT_FALSE(o.supply_raised);
  EXPECT_EQ(static_cast<float>(o.transistor.U0), 28.0f);
  EXPECT_EQ(o.warning_count, 0);
  const StageResults& r = o.results;
  const ReportValues& v = o.report;
  // clang-format off
  ExpectFigures({
      {"xi", r.xi, 0.7812f},      {"UK", r.UK, 21.87f},      {"RL", r.RL, 119.6f},
      {"IK", r.IK, 0.1838f},      {"gamma1", r.gamma1, 0.4348f}, {"theta", r.theta, 83.48f},
      {"IB", r.IB, 0.501f},       {"UB", r.UB, -1.606f},     {"RIN", r.RIN, 2.775f},
      {"XIN", r.XIN, 7.518f},     {"KP", r.KP, 5.741f},      {"IK0", r.IK0, 0.1124f},
      {"P0", r.P0, 3.147f},       {"eta", r.eta, 0.6355f},   {"PEX", r.PEX, 0.3484f},
      {"PD", r.PD, 1.496f},       {"RN", r.RN, 48.88f},      {"XN", r.XN, 40.1f},
      {"output power", v.output_power, 2.0f},
      {"collector reserve", v.collector_reserve, 1.203f},
      {"base reserve", v.base_reserve, 2.491f},
      {"dissipation reserve", v.dissipation_reserve, 3.343f},
      {"case temperature", v.case_temperature, 96.07f},
      {"regime stress", v.regime_stress, 0.7812f},
  });
  // clang-format on
  // The common-emitter calculation computes none of the common-base terms.
  EXPECT_EQ(static_cast<float>(r.FR), 0.0f);
  EXPECT_EQ(static_cast<float>(r.GF), 0.0f);
  EXPECT_EQ(static_cast<float>(r.XE), 0.0f);
}

TEST(StageCalculation, ChoosesTheConnectionByTheSchemeField) {
  StageInputs inputs = FirstCalculationOf(1, 3E8f, 2);
  EXPECT_EQ(StageCalculation(inputs).scheme, Scheme::CommonEmitter);
  for (const float scheme : {1.0f, 0.0f, 3.0f, 1.5f, 2.0001f}) {
    inputs.transistor.scheme = scheme;
    EXPECT_EQ(StageCalculation(inputs).scheme, Scheme::CommonBase) << scheme;
  }
}

// The common-emitter step 4 equals IK·(1/γ1 + 2·π·F1·C1·RE)·F/F1 when U4 = U3.
TEST(CommonEmitterCalculation, ExcitationCurrentHasItsShortForm) {
  const StageInputs inputs = FirstCalculationOf(1, 3E8f, 2, 0.7f);
  const StageOutcome o = CommonEmitterCalculation(inputs);
  const TransistorParameters& t = o.transistor;
  const StageResults& r = o.results;
  const long double short_form =
      r.IK * (1 / r.gamma1 + 2 * o.PI * t.F1 * t.C1 * r.RE) * inputs.F / t.F1;
  EXPECT_NEAR(r.IB, static_cast<float>(short_form), static_cast<float>(r.IB) * 1E-6f);
}

/// A calculation and the warnings it gives, in screen order.
struct WarningCase {
  const char* what;
  int record;
  float F, P1, U4, U0;  // U0 = 0: the record's own
  CarriedState carried;
  std::vector<Warning> warnings;
};

using enum Warning;
// clang-format off
const WarningCase kWarningCases[] = {
    {"none, common emitter", 1, 3E8f, 2, 0, 0, {}, {}},
    {"gain estimate below 4", 1, 1E9f, 2, 0, 0, {}, {LowBoundaryFrequency, HeavyThermalRegime}},
    {"gain estimate exactly 4 passes", 17, 1E9f, 0.5f, 0, 0, {},
     {CriticalRegimeUnreachable, HeavyThermalRegime}},
    {"every common-emitter warning", 1, 4E8f, 1, -1, 50, {},
     {LowBoundaryFrequency, CriticalRegimeUnreachable, BaseVoltage, HeavyThermalRegime}},
    {"F above F1", 15, 7E9f, 2, 0, 0, {},
     {ChangeFrequency, CriticalRegimeUnreachable, HeavyThermalRegime}},
    {"QB above 1 from the previous RL and γ1", 8, 2E9f, 1, 0, 0, {kStartPi, 144.5f, 0.388f},
     {ChangeFrequency, CriticalRegimeUnreachable}},
    {"the same without a calculation before", 8, 2E9f, 1, 0, 0, {}, {CriticalRegimeUnreachable}},
    {"base voltage", 1, 1E8f, 0.1f, -3, 0, {}, {BaseVoltage}},
    {"self-excitation", 6, 1E8f, 0.1f, 1, 5, {}, {SelfExcitation}},
    {"every common-base warning", 6, 1.5E9f, 5, -3, 50, {},
     {ChangeFrequency, CriticalRegimeUnreachable, BaseVoltage, SelfExcitation,
      HeavyThermalRegime}},
};
// clang-format on

TEST(StageCalculation, GivesItsWarningsInScreenOrder) {
  for (const WarningCase& c : kWarningCases) {
    StageInputs inputs = FirstCalculationOf(c.record, c.F, c.P1, c.U4);
    if (c.U0 != 0) inputs.transistor.U0 = c.U0;
    inputs.carried = c.carried;
    const StageOutcome o = StageCalculation(inputs);
    EXPECT_FALSE(o.fault) << c.what;
    EXPECT_EQ(WarningsOf(o), c.warnings) << c.what;
    for (const Warning w : c.warnings) EXPECT_TRUE(o.Has(w)) << c.what;
    if (o.Has(SelfExcitation)) {
      // RIN is replaced by the value that gives a gain of 10, and RST is what was added.
      EXPECT_NEAR(o.results.KP, 10.0f, 1E-4f) << c.what;
      EXPECT_GT(o.RST, 0.0f) << c.what;
      EXPECT_GT(static_cast<float>(o.results.RIN), 0.0f) << c.what;
    } else {
      EXPECT_EQ(o.RST, 0.0f) << c.what;
    }
  }
}

// Record 17 at 3 GHz, 2 W: the raise stops at U0 = U1 exactly, UK = U1 − U0 = 0, and the
// load current divides by it.
TEST(StageCalculation, RaiseToTheCollectorLimitDividesByAZeroAmplitude) {
  for (const float F : {3E9f, 4E9f}) {
    const StageOutcome o = StageCalculation(FirstCalculationOf(17, F, 2));
    ASSERT_TRUE(o.fault) << F;
    EXPECT_EQ(o.fault->number, ErrorNumber::DivisionByZero);
    EXPECT_EQ(o.fault->step.view(), "CE03");
    EXPECT_EQ(o.fault->place, FaultPlace::Calculation);
    EXPECT_EQ(static_cast<float>(o.transistor.U0), 30.0f);
    EXPECT_EQ(static_cast<float>(o.results.UK), 0.0f);
    EXPECT_EQ(WarningsOf(o),
              (std::vector<Warning>{LowBoundaryFrequency, CriticalRegimeUnreachable}));
  }
}

// What one calculation leaves goes into the next: the raised U0 (no raise the second time),
// PI and RL, γ1; the results of the same data are then the same.
TEST(StageCalculation, CarriesTheRaisedSupplyAndPi) {
  const StageOutcome first = CommonBaseCalculation(FirstCalculationOf(15, 4E9f, 2));
  const StageOutcome second = CommonBaseCalculation({first.transistor, 4E9f, 2, first.carried()});
  EXPECT_FALSE(second.supply_raised);
  EXPECT_EQ(static_cast<float>(second.transistor.U0), static_cast<float>(first.transistor.U0));
  EXPECT_EQ(static_cast<float>(second.results.KP), static_cast<float>(first.results.KP));
  // The second reads RL and γ1 of the first for QB.
  EXPECT_GT(static_cast<float>(second.results.QB), 0.0f);
  EXPECT_EQ(static_cast<float>(second.carried().RL), static_cast<float>(first.results.RL));

  // A common emitter after it keeps the common-base π, and π enters its results.
  const StageInputs ce = FirstCalculationOf(1, 3E8f, 2);
  const StageOutcome fresh = CommonEmitterCalculation(ce);
  const StageOutcome after =
      CommonEmitterCalculation({ce.transistor, ce.F, ce.P1, first.carried()});
  EXPECT_EQ(static_cast<float>(after.PI), kCommonBasePi);
  EXPECT_NE(static_cast<float>(after.results.XIN), static_cast<float>(fresh.results.XIN));
}

TEST(StageCalculation, RaisesTheSupplyByWholeVoltsToTheFirstNonNegativeDiscriminant) {
  StageInputs inputs = FirstCalculationOf(15, 4E9f, 2);
  inputs.transistor.U0 = 12.6f + 1 + 1 + 1 + 1 + 1;  // one volt short of the example's U0
  const StageOutcome o = CommonBaseCalculation(inputs);
  EXPECT_TRUE(o.supply_raised);
  EXPECT_EQ(static_cast<float>(o.transistor.U0), 12.6f + 1 + 1 + 1 + 1 + 1 + 1);
  EXPECT_GE(static_cast<float>(o.results.D), 0.0f);
}

// From 2^24 on U0 + 1 stays U0: a raise that can never end is refused as an overflow.
TEST(StageCalculation, RefusesARaiseThatCouldNeverEnd) {
  for (const int k : {15, 1}) {
    StageInputs inputs = FirstCalculationOf(k, 4E9f, 1E30f);
    inputs.transistor.U0 = 16777000.0f;
    const StageOutcome o = StageCalculation(inputs);
    ASSERT_TRUE(o.fault) << k;
    EXPECT_EQ(o.fault->number, ErrorNumber::Overflow);
    EXPECT_EQ(o.fault->step.view(), k == 15 ? "CB05" : "CE03");
    EXPECT_EQ(static_cast<float>(o.transistor.U0), 16777216.0f);
  }
}

TEST(StageCalculation, CountsUpThroughTheLastStepsASingleCanTake) {
  StageInputs inputs = FirstCalculationOf(15, 4E9f, 2);
  // P1 so large that D turns non-negative only a few volts below 2^24.
  const long double rp = 10 / ((2 * 3.1415927L * 4E9L * 4E-12L) * (2 * 3.1415927L * 4E9L * 4E-12L));
  const long double factor = 16 * (1 + 2 / (0.1L * rp)) / 0.1L;
  inputs.P1 = static_cast<float>(16777210.0L * 16777210.0L / factor);
  inputs.transistor.U0 = 16777000.0f;
  const StageOutcome o = CommonBaseCalculation(inputs);
  EXPECT_TRUE(o.supply_raised);
  EXPECT_GT(static_cast<float>(o.transistor.U0), 16777000.0f);
  EXPECT_LT(static_cast<float>(o.transistor.U0), 16777216.0f);
  EXPECT_GE(static_cast<float>(o.results.D), 0.0f);
}

/// A parameter set with one quantity changed, and the fault it leads to.
struct FaultCase {
  const char* what;
  int record;
  float F, P1;
  kit::Single TransistorParameters::*changed;  // nullptr: none
  float value;
  CarriedState carried;
  ErrorNumber number;
  const char* step;
  FaultPlace place;
};

using P = TransistorParameters;
constexpr ErrorNumber kZero = ErrorNumber::DivisionByZero;
constexpr FaultPlace kCalc = FaultPlace::Calculation;
// clang-format off
const FaultCase kFaultCases[] = {
    // Common base, record 15 at 4 GHz and 2 W.
    {"F1 = 0", 15, 4E9f, 2, &P::F1, 0, {}, kZero, "CB02", kCalc},
    {"F = 0", 15, 0, 2, nullptr, 0, {}, kZero, "CB04", kCalc},
    {"C1 = 0", 15, 4E9f, 2, &P::C1, 0, {}, kZero, "CB04", kCalc},
    {"S1 = 0", 15, 4E9f, 2, &P::S1, 0, {}, kZero, "CB05", kCalc},
    {"U0 = 0", 15, 4E9f, 2, &P::U0, 0, {}, kZero, "CB05", kCalc},
    {"R2 = 0", 15, 4E9f, 2, &P::R2, 0, {}, kZero, "CB05", kCalc},
    {"U0 = 0 and P1 = 0: 0/0", 15, 4E9f, 0, &P::U0, 0, {}, kZero, "CB05", kCalc},
    {"P1 = 0", 15, 4E9f, 0, nullptr, 0, {}, kZero, "CB08", kCalc},
    {"H = 0", 15, 4E9f, 2, &P::H, 0, {}, kZero, "CB10", kCalc},
    {"C3 = 0", 15, 4E9f, 2, &P::C3, 0, {}, kZero, "CB13", kCalc},
    {"negative RL·γ1 under the root", 15, 4E9f, 2, nullptr, 0, {kStartPi, -10, 0.4f},
     ErrorNumber::IllegalFunctionCall, "CB02", kCalc},
    {"P2 = 0: the case temperature", 15, 4E9f, 2, &P::P2, 0, {}, kZero, "RP13",
     FaultPlace::Report},
    // Common emitter, record 1 at 300 MHz and 2 W.
    {"F = 0", 1, 0, 2, nullptr, 0, {}, kZero, "CE01", kCalc},
    {"C1 = 0", 1, 3E8f, 2, &P::C1, 0, {}, kZero, "CE03", kCalc},
    {"S1 = 0", 1, 3E8f, 2, &P::S1, 0, {}, kZero, "CE03", kCalc},
    {"U0 = 0", 1, 3E8f, 2, &P::U0, 0, {}, kZero, "CE03", kCalc},
    {"R2 = 0", 1, 3E8f, 2, &P::R2, 0, {}, kZero, "CE03", kCalc},
    {"P1 = 0", 1, 3E8f, 0, nullptr, 0, {}, kZero, "CE03", kCalc},
    {"H = 0", 1, 3E8f, 2, &P::H, 0, {}, kZero, "CE03", kCalc},
    {"F1 = 0", 1, 3E8f, 2, &P::F1, 0, {}, kZero, "CE04", kCalc},
    {"C3 = 0", 1, 3E8f, 2, &P::C3, 0, {}, kZero, "CE05", kCalc},
    {"P2 = 0: the case temperature", 1, 3E8f, 2, &P::P2, 0, {}, kZero, "RP13",
     FaultPlace::Report},
};
// clang-format on

TEST(StageCalculation, ReportsAFaultWithItsErrorNumberAndStep) {
  for (const FaultCase& c : kFaultCases) {
    StageInputs inputs = FirstCalculationOf(c.record, c.F, c.P1);
    if (c.changed != nullptr) inputs.transistor.*c.changed = c.value;
    inputs.carried = c.carried;
    const StageOutcome o = StageCalculation(inputs);
    ASSERT_TRUE(o.fault) << c.what;
    EXPECT_EQ(o.fault->number, c.number) << c.what;
    EXPECT_EQ(o.fault->step.view(), c.step) << c.what;
    EXPECT_EQ(o.fault->place, c.place) << c.what;
    if (c.place == FaultPlace::Report) {
      EXPECT_EQ(o.fault->line, ReportLine::CaseTemperature) << c.what;
      EXPECT_NE(o.report.base_reserve, 0.0f) << c.what;   // computed before it
      EXPECT_EQ(o.report.regime_stress, 0.0f) << c.what;  // not computed after it
    }
  }
}

TEST(StageCalculation, AParameterSetNeverFilledStopsAtTheFrequencyCheck) {
  const StageOutcome o = StageCalculation({TransistorParameters{}, 4E9f, 2, CarriedState{}});
  ASSERT_TRUE(o.fault);
  EXPECT_EQ(o.scheme, Scheme::CommonBase);
  EXPECT_EQ(o.fault->step.view(), "CB02");
  EXPECT_EQ(o.fault->number, kZero);
}

// Calls share nothing: after faults of every kind (which leave the floating-point flags and
// the kit's pending invalid call behind them) a calculation gives what it gives alone.
TEST(StageCalculation, LeavesNothingForTheNextCall) {
  const StageInputs example = FirstCalculationOf(15, 4E9f, 2);
  const StageOutcome alone = CommonBaseCalculation(example);
  for (const FaultCase& c : kFaultCases) {
    StageInputs inputs = FirstCalculationOf(c.record, c.F, c.P1);
    if (c.changed != nullptr) inputs.transistor.*c.changed = c.value;
    inputs.carried = c.carried;
    ASSERT_TRUE(StageCalculation(inputs).fault) << c.what;
    const StageOutcome again = CommonBaseCalculation(example);
    EXPECT_FALSE(again.fault) << "after " << c.what;
    EXPECT_EQ(static_cast<float>(again.results.XN), static_cast<float>(alone.results.XN));
    EXPECT_EQ(again.report.case_temperature, alone.report.case_temperature);
  }
}

// A caller's own arithmetic may leave a flag raised (a 0/0 of its own, a root of a negative
// number through the kit); the calculation starts clean all the same.
TEST(StageCalculation, StartsCleanWhateverTheCallerLeftPending) {
  const StageInputs example = FirstCalculationOf(15, 4E9f, 2);
  std::feraiseexcept(FE_DIVBYZERO | FE_INVALID);
  EXPECT_FALSE(CommonBaseCalculation(example).fault);
  static_cast<void>(kit::Sqrt(-1.0L));
  EXPECT_FALSE(CommonEmitterCalculation(FirstCalculationOf(1, 3E8f, 2)).fault);
  std::feraiseexcept(FE_INVALID);
  EXPECT_FALSE(CatalogueSearch({2E9f, 1, {}}).fault);
  static_cast<void>(kit::Sqrt(-1.0L));
  EXPECT_FALSE(CatalogueSearch({2E9f, 1, {}}).fault);
}

TEST(WarningText, IsTheScreenTextOfEachWarning) {
  EXPECT_EQ(WarningText(SelfExcitation), std::string_view("\x91\x80\x8C\x8E\x82\x8E\x87\x81"
                                                          "\x93\x86\x84\x85\x8D\x88\x85, RST="));
  for (const Warning w : {LowBoundaryFrequency, ChangeFrequency, CriticalRegimeUnreachable,
                          BaseVoltage, HeavyThermalRegime}) {
    EXPECT_FALSE(WarningText(w).empty());
    EXPECT_EQ(WarningText(w).find("RST"), std::string_view::npos);
  }
}

}  // namespace
}  // namespace mwstage
