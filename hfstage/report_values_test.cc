// The report's computed values of the core: the worked example and the faults at report lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/formula.h"
#include "hfstage/core.h"
#include "hfstage/test_inputs.h"

namespace hfstage {
namespace {

using kit::ErrorNumber;

/// The value to four significant digits, trailing zeros kept.
std::string FourDigits(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%#.4g", static_cast<double>(value));
  return text;
}

TEST(ReportValuesTest, WorkedExampleDigitForDigit) {
  const StageOutcome outcome = StageCalculation(WorkedExample());
  ASSERT_FALSE(outcome.fault);
  const ReportValues& v = outcome.report;
  EXPECT_EQ(v.output_power, 50.0f);
  EXPECT_EQ(FourDigits(v.collector_voltage_reserve), "1.327");
  EXPECT_EQ(FourDigits(v.collector_current_reserve), "11.67");
  EXPECT_EQ(FourDigits(v.base_voltage_reserve), "1.540");
  EXPECT_EQ(FourDigits(v.base_current_reserve), "5.836");
  EXPECT_EQ(FourDigits(v.dissipation_reserve), "4.553");
  EXPECT_EQ(FourDigits(v.regime_stress), "0.8847");
  // The exact singles the report shows.
  EXPECT_EQ(v.collector_voltage_reserve, 1.326502919197083f);
  EXPECT_EQ(v.regime_stress, .884654700756073f);
}

// Each value is its expression over the stored results, rounded once to single.
TEST(ReportValuesTest, EachValueIsItsExpressionOverTheStoredResults) {
  const StageInputs inputs = RecordInputs(1, 3E7f, 30.0f, 120.0f);
  const StageOutcome outcome = StageCalculation(inputs);
  ASSERT_FALSE(outcome.fault);
  ASSERT_EQ(outcome.failed_check, LimitCheck::None);
  const StageResults& r = outcome.results;
  const TransistorValues& t = inputs.transistor;
  const long double UK = static_cast<float>(r.UK), E = static_cast<float>(t.E);
  const ReportValues& v = outcome.report;
  EXPECT_EQ(v.output_power, static_cast<float>(static_cast<long double>(static_cast<float>(r.KP)) *
                                               static_cast<float>(r.PEX)));
  EXPECT_EQ(v.collector_voltage_reserve, static_cast<float>(static_cast<float>(t.U0) / (UK + E)));
  EXPECT_EQ(v.collector_current_reserve,
            static_cast<float>(static_cast<long double>(static_cast<float>(t.I6)) /
                               static_cast<float>(r.IK0)));
  EXPECT_EQ(v.base_voltage_reserve,
            static_cast<float>(static_cast<long double>(static_cast<float>(t.U3)) /
                               static_cast<float>(r.UB)));
  EXPECT_EQ(v.base_current_reserve,
            static_cast<float>(static_cast<long double>(static_cast<float>(t.I9)) /
                               static_cast<float>(r.IB0)));
  EXPECT_EQ(v.dissipation_reserve,
            static_cast<float>(static_cast<long double>(static_cast<float>(t.P3)) /
                               static_cast<float>(r.PD)));
  EXPECT_EQ(v.regime_stress, static_cast<float>(UK / E));
}

/// Inputs whose report value at one line faults.
struct ReportFaultCase {
  const char* name;
  StageInputs inputs;
  ErrorNumber number;
  ReportLine line;
  const char* step;
};

/// A hand-typed transistor so fast and with so large an emitter capacitance that XCE comes
/// out below the least single and is stored as 0; with E1 = 0 that makes UB = 0, which passes
/// check 5, and the base-voltage reserve U3 / UB divides by zero.
StageInputs ZeroBaseVoltage() {
  StageInputs inputs = WorkedExample();
  inputs.transistor.F1 = 3E38f;
  inputs.transistor.C = 1E30f;
  inputs.transistor.C0 = 0.0f;
  inputs.transistor.C1 = 0.0f;
  inputs.transistor.L = 0.0f;
  inputs.transistor.E1 = 0.0f;
  return inputs;
}

/// A tiny supply and output power with a huge permissible voltage: U0 / (UK + E) is beyond
/// the single range.
StageInputs HugeVoltageReserve() {
  StageInputs inputs = WorkedExample();
  inputs.transistor.E = 1E-30f;
  inputs.transistor.S1 = 1E38f;
  inputs.P1 = 1E-25f;
  inputs.transistor.U0 = 1E10f;
  inputs.transistor.I6 = 1E6f;
  inputs.transistor.U3 = 1E7f;
  inputs.transistor.I9 = 1E5f;
  return inputs;
}

TEST(ReportValuesTest, FaultsComeBackWithTheirReportLine) {
  // clang-format off
  const ReportFaultCase cases[] = {
      {"XCE = 0", ZeroBaseVoltage(), ErrorNumber::DivisionByZero,
       ReportLine::BaseVoltageReserve, "RP09"},
      {"E = 1E-30", HugeVoltageReserve(), ErrorNumber::Overflow,
       ReportLine::CollectorVoltageReserve, "RP07"},
  };
  // clang-format on
  for (const ReportFaultCase& c : cases) {
    const StageOutcome outcome = StageCalculation(c.inputs);
    EXPECT_EQ(outcome.failed_check, LimitCheck::None) << c.name;
    EXPECT_EQ(outcome.steps_run, kStageSteps) << c.name;
    ASSERT_TRUE(outcome.fault) << c.name;
    EXPECT_EQ(outcome.fault->place, FaultPlace::Report) << c.name;
    EXPECT_EQ(outcome.fault->number, c.number) << c.name;
    EXPECT_EQ(outcome.fault->line, c.line) << c.name;
    EXPECT_EQ(outcome.fault->step.view(), c.step) << c.name;
  }
}

TEST(ReportValuesTest, ValuesBeforeTheFaultyLineAreKeptAndTheOthersAreZero) {
  const StageOutcome outcome = StageCalculation(ZeroBaseVoltage());
  ASSERT_TRUE(outcome.fault);
  const ReportValues& v = outcome.report;
  EXPECT_NE(v.output_power, 0.0f);
  EXPECT_NE(v.collector_voltage_reserve, 0.0f);
  EXPECT_NE(v.collector_current_reserve, 0.0f);
  EXPECT_EQ(v.base_voltage_reserve, 0.0f);
  EXPECT_EQ(v.base_current_reserve, 0.0f);
  EXPECT_EQ(v.dissipation_reserve, 0.0f);
  EXPECT_EQ(v.regime_stress, 0.0f);
  EXPECT_EQ(outcome.results.XCE, 0.0f);
  EXPECT_EQ(outcome.results.UB, 0.0f);
}

TEST(ReportValuesTest, ComputedApartFromTheCalculation) {
  const StageInputs inputs = WorkedExample();
  const StageOutcome outcome = StageCalculation(inputs);
  std::optional<Fault> fault;
  const ReportValues v = ReportComputedValues(inputs, outcome.results, &fault);
  EXPECT_FALSE(fault);
  EXPECT_EQ(v.base_current_reserve, outcome.report.base_current_reserve);
  StageResults zero_pd = outcome.results;
  zero_pd.PD = 0.0f;
  ReportComputedValues(inputs, zero_pd, &fault);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->line, ReportLine::DissipationReserve);
  EXPECT_EQ(fault->step.view(), "RP11");
}

}  // namespace
}  // namespace hfstage
