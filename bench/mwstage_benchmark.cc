// Cost of one stage calculation of mwstage on a catalogue record, in ns per call.
#include <benchmark/benchmark.h>

#include <cmath>

#include "mwstage/core.h"

namespace {

/// The inputs of a fresh run with catalogue record `k` at F and P1, PI as at the start.
mwstage::StageInputs LoadConditions(int k, float F, float P1) {
  return {mwstage::ParametersOf(mwstage::CatalogueRecord(k)), F, P1, mwstage::CarriedState{}};
}

/// Marks the run as failed when `value` is not `figure` to four significant digits.
void Expect(benchmark::State& state, float value, float figure) {
  if (std::fabs(value - figure) > std::fabs(figure) * 6E-4f) state.SkipWithError("wrong result");
}

// The worked common-emitter example: record 1 at 300 MHz and 2 W (no warning, U0 stays 28).
// Every call is the first calculation of a fresh run, and includes the report's values.
void BM_CommonEmitterCalculation(benchmark::State& state) {
  const mwstage::StageInputs inputs = LoadConditions(1, 3E8f, 2.0f);
  float KP = 0;
  for (auto _ : state) {
    mwstage::StageOutcome outcome = mwstage::CommonEmitterCalculation(inputs);
    benchmark::DoNotOptimize(outcome);
    KP = outcome.results.KP;
  }
  Expect(state, KP, 5.741f);
}
BENCHMARK(BM_CommonEmitterCalculation);

// The worked common-base example: record 15 at 4 GHz and 2 W. Each call starts from the
// record's U0 of 12.6 V and raises it by whole volts, with its two warnings, as in the program.
void BM_CommonBaseCalculation(benchmark::State& state) {
  const mwstage::StageInputs inputs = LoadConditions(15, 4E9f, 2.0f);
  float KP = 0;
  for (auto _ : state) {
    mwstage::StageOutcome outcome = mwstage::CommonBaseCalculation(inputs);
    benchmark::DoNotOptimize(outcome);
    KP = outcome.results.KP;
  }
  Expect(state, KP, 1.13f);
}
BENCHMARK(BM_CommonBaseCalculation);

}  // namespace

BENCHMARK_MAIN();
