// Cost of one stage calculation of hfstage on a loaded catalogue record, in ns per call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

#include "console/formula.h"
#include "hfstage/catalogue.h"
#include "hfstage/core.h"

namespace {

// The worked example: record 1 at 30 MHz, 50 W and a cut-off angle of 90 degrees; all six limit
// checks pass, and the calculation changes none of its inputs, so every call computes the same.
void BM_StageCalculation(benchmark::State& state) {
  hfstage::StageInputs inputs;
  inputs.transistor = hfstage::CatalogueEntry(1).values;
  inputs.F = kit::Single(3E7f);
  inputs.P1 = kit::Single(50.0f);
  inputs.T = kit::Single(90.0f);
  float KP = 0;
  for (auto _ : state) {
    const hfstage::StageOutcome outcome = hfstage::StageCalculation(inputs);
    if (outcome.failed_check != hfstage::LimitCheck::None || outcome.fault) {
      state.SkipWithError("a limit check failed");
    }
    benchmark::DoNotOptimize(outcome);
    KP = outcome.results.KP;
  }
  if (std::fabs(KP - 16.39f) > 16.39f * 5E-4f) state.SkipWithError("wrong result");
}
BENCHMARK(BM_StageCalculation);

// The same record at a cut-off angle that changes from one call to the next (86 to 94 degrees
// in turn), so that the sines and cosines of the angles are computed anew each time: the kit
// reuses them only for the same angle, which the call above always has.
void BM_StageCalculationNewAngle(benchmark::State& state) {
  hfstage::StageInputs inputs;
  inputs.transistor = hfstage::CatalogueEntry(1).values;
  inputs.F = kit::Single(3E7f);
  inputs.P1 = kit::Single(50.0f);
  constexpr float kAngles[] = {86.0f, 88.0f, 90.0f, 92.0f, 94.0f};
  std::size_t next = 0;
  for (auto _ : state) {
    inputs.T = kit::Single(kAngles[next]);
    next = (next + 1) % std::size(kAngles);
    const hfstage::StageOutcome outcome = hfstage::StageCalculation(inputs);
    if (outcome.failed_check != hfstage::LimitCheck::None || outcome.fault) {
      state.SkipWithError("a limit check failed");
    }
    benchmark::DoNotOptimize(outcome);
  }
}
BENCHMARK(BM_StageCalculationNewAngle);

// The same record with new inputs every call: F, P1 and the cut-off angle each step through
// values of their own (31 frequencies 0.2 % apart, 29 powers 0.5 % apart, 17 angles from 86
// to 94 degrees), coprime counts, so that no call repeats the one before or its angles.
void BM_StageCalculationNewInputs(benchmark::State& state) {
  constexpr int kFrequencies = 31;
  constexpr int kPowers = 29;
  constexpr int kAngles = 17;
  std::vector<hfstage::StageInputs> all;
  for (int i = 0; i < kFrequencies * kPowers * kAngles; ++i) {
    hfstage::StageInputs inputs;
    inputs.transistor = hfstage::CatalogueEntry(1).values;
    inputs.F = kit::Single(3E7f * (1.0f - 0.002f * static_cast<float>(i % kFrequencies)));
    inputs.P1 = kit::Single(50.0f * (1.0f - 0.005f * static_cast<float>(i % kPowers)));
    inputs.T = kit::Single(86.0f + 0.5f * static_cast<float>(i % kAngles));
    all.push_back(inputs);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    const hfstage::StageOutcome outcome = hfstage::StageCalculation(all[next]);
    next = next + 1 == all.size() ? 0 : next + 1;
    if (outcome.failed_check != hfstage::LimitCheck::None || outcome.fault) {
      state.SkipWithError("a limit check failed");
    }
    benchmark::DoNotOptimize(outcome);
  }
}
BENCHMARK(BM_StageCalculationNewInputs);

}  // namespace

BENCHMARK_MAIN();
