/*
 * Runs ComputeReportValues over a three-row table, with small local types standing for a program's
 * places, lines, inputs and results. One run has inputs that suit all three formulas, the other a
 * zero divisor in the middle row. The members of Values then show how far the loop came.
 */
#include "console/step_fault.h"

#include <gtest/gtest.h>

#include <span>

namespace kit {

namespace {

enum class Place { Calculation, Report };
enum class Line { OutputPower = 1, Reserve, Stress };

struct Quantities {
  Single P, D;
};

struct Values {
  float power = 0, reserve = 0, stress = 0;
};

using Row = ComputedValue<Line, Values, Quantities>;

// clang-format off
constexpr Row kRows[] = {
    {Line::OutputPower, Code("RP01"), &Values::power, [](const Quantities& q) { return q.P * 2; }},
    {Line::Reserve, Code("RP07"), &Values::reserve, [](const Quantities& q) { return 1 / q.D; }},
    {Line::Stress, Code("RP14"), &Values::stress, [](const Quantities& q) { return q.P / 3; }},
};
// clang-format on

TEST(StepCode, IsMadeFromItsFourCharacters) {
  constexpr StepCode code = Code("CB08");
  static_assert(code.view() == "CB08");
  EXPECT_EQ(code.view(), "CB08");
  const StepFault<Place, Line> fault;
  EXPECT_EQ(fault.place, Place::Calculation);
  EXPECT_EQ(fault.line, Line::OutputPower);
}

TEST(ComputeReportValues, ComputesEveryLineInOrderRoundedToSingle) {
  ClearFaults();
  Values values;
  // Place is spelled out because it occurs only in the return type; the span supplies the other
  // template arguments.
  const auto fault = ComputeReportValues<Place>(std::span<const Row>(kRows), {1.0f, 4.0f}, &values);
  EXPECT_FALSE(fault);
  EXPECT_EQ(values.power, 2.0f);
  EXPECT_EQ(values.reserve, 0.25f);
  EXPECT_EQ(values.stress, static_cast<float>(1.0L / 3));
  EXPECT_EQ(CurrentStep(), "RP14");
}

TEST(ComputeReportValues, StopsAtTheLineOfAFaultWithItsCode) {
  ClearFaults();
  Values values;
  const auto fault = ComputeReportValues<Place>(std::span<const Row>(kRows), {1.0f, 0.0f}, &values);
  // Comes before the ASSERT, which leaves the test when it fails, so the clearing happens either
  // way.
  ClearFaults();
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->number, ErrorNumber::DivisionByZero);
  EXPECT_EQ(fault->step.view(), "RP07");
  EXPECT_EQ(fault->place, Place::Report);
  EXPECT_EQ(fault->line, Line::Reserve);
  EXPECT_EQ(values.power, 2.0f);
  // 1 / D throws before the assignment, so reserve keeps its initial 0, and the return skips the
  // RP14 row.
  EXPECT_EQ(values.reserve, 0.0f);
  EXPECT_EQ(values.stress, 0.0f);
}

}  // namespace

}  // namespace kit
