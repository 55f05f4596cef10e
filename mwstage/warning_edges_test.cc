// The warnings of the stage calculations at their edges: each one's quantity set exactly to
// its limit, and then one step of a single past it. A warning whose comparison is strict
// stays away at the limit; the critical-regime warning (U0 + UK >= U1) is given at it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "mwstage/catalogue.h"
#include "mwstage/core.h"

namespace mwstage {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// A fresh run's inputs for catalogue record `k` at F and P1.
StageInputs FirstCalculationOf(int k, float F, float P1) {
  return {ParametersOf(CatalogueRecord(k), 0.0f), F, P1, CarriedState{}};
}

/// One warning's edge: a calculation, and how to put its limit exactly at the value the
/// calculation reaches (`at_edge`) or one single past it on the side of the warning.
struct EdgeCase {
  const char* what;
  int record;
  float F, P1;
  Warning warning;
  bool given_at_edge;  ///< the comparison includes the limit
  /// Sets the limit in `inputs` from `first`, the outcome of the unchanged inputs: exactly at
  /// the edge, or past it.
  std::function<void(const StageOutcome& first, bool past, StageInputs* inputs)> set_limit;
};

/// The single one step from `x` towards `direction`.
float Step(float x, float direction) { return std::nextafter(x, direction); }

// clang-format off
const EdgeCase kEdgeCases[] = {
    {"PD = P2 is not a heavy thermal regime (common base)", 15, 4E9f, 2, Warning::HeavyThermalRegime,
     false, [](const StageOutcome& first, bool past, StageInputs* in) {
       const float PD = first.results.PD;
       in->transistor.P2 = past ? Step(PD, 0) : PD;
     }},
    {"PD = P2 is not a heavy thermal regime (common emitter)", 1, 1E9f, 2,
     Warning::HeavyThermalRegime, false, [](const StageOutcome& first, bool past, StageInputs* in) {
       const float PD = first.results.PD;
       in->transistor.P2 = past ? Step(PD, 0) : PD;
     }},
    {"|UB| = U2 passes the base voltage", 1, 4E8f, 1, Warning::BaseVoltage, false,
     [](const StageOutcome& first, bool past, StageInputs* in) {
       const float UB = std::fabs(static_cast<float>(first.results.UB));
       in->transistor.U2 = past ? Step(UB, 0) : UB;
     }},
    {"|UB| = U2 passes the base voltage (common base)", 15, 4E9f, 2, Warning::BaseVoltage, false,
     [](const StageOutcome& first, bool past, StageInputs* in) {
       const float UB = std::fabs(static_cast<float>(first.results.UB));
       in->transistor.U2 = past ? Step(UB, 0) : UB;
     }},
    {"KP = 4 passes the gain estimate", 1, 1E9f, 2, Warning::LowBoundaryFrequency, false,
     [](const StageOutcome&, bool past, StageInputs* in) {
       in->transistor.F2 = in->F;  // KP = K1·(F2/F)² = K1
       in->transistor.K1 = past ? Step(4.0f, 0) : 4.0f;
     }},
    {"F = F1 needs no change of frequency", 15, 4E9f, 2, Warning::ChangeFrequency, false,
     [](const StageOutcome&, bool past, StageInputs* in) {
       in->transistor.F1 = past ? Step(in->F, 0) : static_cast<float>(in->F);  // FR = F / F1
     }},
};
// clang-format on

TEST(WarningEdges, AStrictLimitGivesNoWarningAtItAndOneSinglePastIt) {
  for (const EdgeCase& c : kEdgeCases) {
    const StageInputs unchanged = FirstCalculationOf(c.record, c.F, c.P1);
    const StageOutcome first = StageCalculation(unchanged);
    ASSERT_FALSE(first.fault) << c.what;
    for (const bool past : {false, true}) {
      StageInputs inputs = unchanged;
      c.set_limit(first, past, &inputs);
      const StageOutcome o = StageCalculation(inputs);
      ASSERT_FALSE(o.fault) << c.what;
      EXPECT_EQ(o.Has(c.warning), past || c.given_at_edge) << c.what << (past ? ", past" : "");
    }
  }
}

// The results that the edges above are set from stay what they were: the limit enters no
// formula before its comparison.
TEST(WarningEdges, TheLimitsAreSetFromResultsTheyDoNotChange) {
  StageInputs inputs = FirstCalculationOf(15, 4E9f, 2);
  const StageOutcome first = StageCalculation(inputs);
  inputs.transistor.P2 = first.results.PD;
  inputs.transistor.U2 = std::fabs(static_cast<float>(first.results.UB));
  const StageOutcome again = StageCalculation(inputs);
  EXPECT_EQ(static_cast<float>(again.results.PD), static_cast<float>(first.results.PD));
  EXPECT_EQ(static_cast<float>(again.results.UB), static_cast<float>(first.results.UB));
}

// U0 + UK = U1 exactly is already critical: the warning is given and UK is kept, as nothing
// is above U1 to cut back. The sum must be a single for U1 to equal it: a power is looked
// for at which it is, in each connection.
TEST(WarningEdges, UkReachingU1ExactlyIsCriticalAndKeepsUk) {
  const struct {
    int record;
    float F;
  } kConnections[] = {{15, 3E8f}, {1, 1E9f}};
  for (const auto& connection : kConnections) {
    bool found = false;
    for (float P1 = 0.25f; P1 < 3.0f && !found; P1 += 0.25f) {
      StageInputs inputs = FirstCalculationOf(connection.record, connection.F, P1);
      const StageOutcome first = StageCalculation(inputs);
      if (first.fault || first.Has(Warning::CriticalRegimeUnreachable)) continue;
      const long double sum = first.transistor.U0 + static_cast<long double>(first.results.UK);
      const auto U1 = static_cast<float>(sum);
      if (static_cast<long double>(U1) != sum) continue;
      found = true;
      inputs.transistor.U1 = U1;
      const StageOutcome at_edge = StageCalculation(inputs);
      EXPECT_TRUE(at_edge.Has(Warning::CriticalRegimeUnreachable)) << P1;
      EXPECT_EQ(static_cast<float>(at_edge.results.UK), static_cast<float>(first.results.UK)) << P1;
      inputs.transistor.U1 = Step(U1, kInfinity);
      EXPECT_FALSE(StageCalculation(inputs).Has(Warning::CriticalRegimeUnreachable)) << P1;
      inputs.transistor.U1 = Step(U1, 0);
      const StageOutcome past = StageCalculation(inputs);
      EXPECT_TRUE(past.Has(Warning::CriticalRegimeUnreachable)) << P1;
      EXPECT_EQ(
          static_cast<float>(past.results.UK),
          static_cast<float>(static_cast<long double>(inputs.transistor.U1) - past.transistor.U0))
          << P1;
    }
    EXPECT_TRUE(found) << "record " << connection.record << ": no power gave a single U0 + UK";
  }
}

// QB = 1 exactly, from the RL and γ1 carried from a calculation before, needs no change of
// frequency; the next single above 1 does. RL is looked for around the value that solves
// QB = 1 in exact arithmetic.
TEST(WarningEdges, QbOfExactlyOneNeedsNoChangeOfFrequency) {
  const StageInputs base = FirstCalculationOf(8, 2E9f, 1);
  const TransistorParameters& t = base.transistor;
  // QB² = A·x / (2 + B·x) with x = RL·γ1 and γ1 = 1.
  const long double A = 0.1f * static_cast<long double>(kCommonBasePi) * t.F1 * t.L2;
  const long double B = 4 * static_cast<long double>(kCommonBasePi) * t.F1 * t.C1;
  ASSERT_GT(A, B);
  float RL = static_cast<float>(2 / (A - B));
  const auto QB_for = [&](float rl) {
    StageInputs inputs = base;
    inputs.carried = {kStartPi, rl, 1.0f};
    return StageCalculation(inputs);
  };
  for (int k = 0; k < 64 && static_cast<float>(QB_for(RL).results.QB) > 1.0f; ++k) {
    RL = Step(RL, 0);
  }
  for (int k = 0; k < 64 && static_cast<float>(QB_for(RL).results.QB) < 1.0f; ++k) {
    RL = Step(RL, kInfinity);
  }
  const StageOutcome at_one = QB_for(RL);
  ASSERT_EQ(static_cast<float>(at_one.results.QB), 1.0f) << RL;
  EXPECT_FALSE(at_one.Has(Warning::ChangeFrequency));
  float above = RL;
  for (int k = 0; k < 64 && static_cast<float>(QB_for(above).results.QB) == 1.0f; ++k) {
    above = Step(above, kInfinity);
  }
  const StageOutcome past = QB_for(above);
  ASSERT_GT(static_cast<float>(past.results.QB), 1.0f) << above;
  EXPECT_TRUE(past.Has(Warning::ChangeFrequency));
}

}  // namespace
}  // namespace mwstage
