#include "mwstage/common_base.h"
#include "mwstage/common_emitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "mwstage/catalogue.h"
#include "mwstage/run_state.h"
#include "mwstage/stage_steps.h"

namespace {

struct Expected {
  const char* quantity;
  std::function<float()> value;
  float figure;  // to four significant digits
};

float U0() { return State().transistor.U0; }
const StageResults& R() { return State().stage; }

/// A fresh run with catalogue record `k` at F and P1, PI as at the start.
void FirstCalculationOf(int k, float F, float P1) {
  State() = RunState{};
  State().PI = 3.141593f;
  State().F = F;
  State().P1 = P1;
  LoadRecord(k);
}

void ExpectFigures(const std::vector<Expected>& figures) {
  for (const Expected& e : figures) {
    EXPECT_NEAR(e.value(), e.figure, std::fabs(e.figure) * 6E-4f) << e.quantity;
  }
}

TEST(CommonBaseCalculation, WorkedExampleOfRecord15) {
  FirstCalculationOf(15, 4E9f, 2);
  CommonBaseCalculation();
  EXPECT_EQ(static_cast<float>(State().PI), 3.1415927f);
  EXPECT_EQ(U0(), 12.6f + 1 + 1 + 1 + 1 + 1 + 1);  // raised by whole volts
  EXPECT_EQ(static_cast<float>(R().QB), 0.0f);
  ExpectFigures({
      {"FR", [] { return R().FR; }, 0.6154f},    {"xi", [] { return R().xi; }, 0.6064f},
      {"UK", [] { return R().UK; }, 6.4f},       {"RL", [] { return R().RL; }, 10.24f},
      {"IK", [] { return R().IK; }, 0.6315f},    {"gamma1", [] { return R().gamma1; }, 0.4347f},
      {"theta", [] { return R().theta; }, 83.47f}, {"IB", [] { return R().IB; }, 1.584f},
      {"UB", [] { return R().UB; }, -1.941f},    {"RIN", [] { return R().RIN; }, 1.411f},
      {"XIN", [] { return R().XIN; }, 16.24f},   {"KP", [] { return R().KP; }, 1.13f},
      {"IK0", [] { return R().IK0; }, 0.3861f},  {"P0", [] { return R().P0; }, 7.182f},
      {"eta", [] { return R().eta; }, 0.2785f},  {"PEX", [] { return R().PEX; }, 1.771f},
      {"PD", [] { return R().PD; }, 6.953f},     {"RN", [] { return R().RN; }, 19.67f},
      {"XN", [] { return R().XN; }, -7.839f},
  });
}

TEST(CommonEmitterCalculation, WorkedExampleOfRecord1) {
  FirstCalculationOf(1, 3E8f, 2);
  CommonEmitterCalculation();
  EXPECT_EQ(static_cast<float>(State().PI), 3.141593f);  // not reset here
  EXPECT_EQ(U0(), 28.0f);
  ExpectFigures({
      {"xi", [] { return R().xi; }, 0.7812f},    {"UK", [] { return R().UK; }, 21.87f},
      {"RL", [] { return R().RL; }, 119.6f},     {"IK", [] { return R().IK; }, 0.1838f},
      {"gamma1", [] { return R().gamma1; }, 0.4348f}, {"theta", [] { return R().theta; }, 83.48f},
      {"IB", [] { return R().IB; }, 0.501f},     {"UB", [] { return R().UB; }, -1.606f},
      {"RIN", [] { return R().RIN; }, 2.775f},   {"XIN", [] { return R().XIN; }, 7.518f},
      {"KP", [] { return R().KP; }, 5.741f},     {"IK0", [] { return R().IK0; }, 0.1124f},
      {"P0", [] { return R().P0; }, 3.147f},     {"eta", [] { return R().eta; }, 0.6355f},
      {"PEX", [] { return R().PEX; }, 0.3484f},  {"PD", [] { return R().PD; }, 1.496f},
      {"RN", [] { return R().RN; }, 48.88f},     {"XN", [] { return R().XN; }, 40.1f},
  });
}

// The common-emitter step 4 equals IK·(1/γ1 + 2·π·F1·C1·RE)·F/F1 when U4 = U3.
TEST(CommonEmitterCalculation, ExcitationCurrentHasItsShortForm) {
  FirstCalculationOf(1, 3E8f, 2);
  State().transistor.U4 = 0.7f;
  CommonEmitterCalculation();
  const TransistorParameters& t = State().transistor;
  const long double short_form = R().IK * (1 / R().gamma1 + 2 * State().PI * t.F1 * t.C1 * R().RE) *
                                 State().F / t.F1;
  EXPECT_NEAR(R().IB, static_cast<float>(short_form), static_cast<float>(R().IB) * 1E-6f);
}

TEST(AdjustSupplyVoltage, StopsAtTheFirstWholeVoltWithANonNegativeDiscriminant) {
  FirstCalculationOf(15, 4E9f, 2);
  State().PI = 3.1415927f;
  LossResistance();
  State().transistor.U0 = 12.6f + 1 + 1 + 1 + 1 + 1;  // one volt short of the example's U0
  ASSERT_TRUE(AdjustSupplyVoltage());
  EXPECT_EQ(U0(), 12.6f + 1 + 1 + 1 + 1 + 1 + 1);
  EXPECT_GE(static_cast<float>(R().D), 0.0f);
  ASSERT_TRUE(AdjustSupplyVoltage());  // D >= 0 already: no raise
  EXPECT_EQ(U0(), 12.6f + 1 + 1 + 1 + 1 + 1 + 1);
}

TEST(AdjustSupplyVoltage, RefusesARaiseThatCouldNeverEnd) {
  FirstCalculationOf(15, 4E9f, 1E30f);
  LossResistance();
  State().transistor.U0 = 16777000.0f;  // 2^24 - 216: from 2^24 on, U0 + 1 stays U0
  EXPECT_FALSE(AdjustSupplyVoltage());
  EXPECT_EQ(U0(), 16777216.0f);
}

TEST(AdjustSupplyVoltage, CountsUpThroughTheLastStepsASingleCanTake) {
  FirstCalculationOf(15, 4E9f, 2);
  LossResistance();
  // P1 so large that D turns non-negative only a few volts below 2^24.
  const long double rp = R().RP;
  const long double factor = 16 * (1 + 2 / (0.1L * rp)) / 0.1L;
  State().P1 = static_cast<float>(16777210.0L * 16777210.0L / factor);
  State().transistor.U0 = 16777000.0f;
  ASSERT_TRUE(AdjustSupplyVoltage());
  EXPECT_GT(U0(), 16777000.0f);
  EXPECT_LT(U0(), 16777216.0f);
  EXPECT_GE(static_cast<float>(R().D), 0.0f);
}

}  // namespace
