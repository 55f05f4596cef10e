// Cost of one stage calculation of mwstage on a catalogue record, in ns per call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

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

/// Inputs of record `k` at frequencies and powers around F and P1, each pair its own
/// (F steps by 0.1 % over 37 values, P1 by 1 % over 29, coprime, so 1073 pairs come round
/// only after 1073 calls): every call computes a new cut-off angle, as in a session, where
/// the angle's sine and cosine are no longer in the kit's memory.
std::vector<mwstage::StageInputs> NewInputs(int k, float F, float P1) {
  constexpr int kFrequencies = 37;
  constexpr int kPowers = 29;
  std::vector<mwstage::StageInputs> inputs;
  for (int i = 0; i < kFrequencies * kPowers; ++i) {
    inputs.push_back(LoadConditions(k, F * (1.0f + 0.001f * static_cast<float>(i % kFrequencies)),
                                    P1 * (1.0f + 0.01f * static_cast<float>(i % kPowers))));
  }
  return inputs;
}

/// Calculations of `calculate` with new inputs every call; the run fails on a fault.
template <class Calculate>
void RunWithNewInputs(benchmark::State& state, const std::vector<mwstage::StageInputs>& inputs,
                      Calculate calculate) {
  std::size_t next = 0;
  for (auto _ : state) {
    mwstage::StageOutcome outcome = calculate(inputs[next]);
    next = next + 1 == inputs.size() ? 0 : next + 1;
    if (outcome.fault) state.SkipWithError("a calculation failed");
    benchmark::DoNotOptimize(outcome);
  }
}

// The common-emitter example's record with new inputs every call.
void BM_CommonEmitterNewInputs(benchmark::State& state) {
  RunWithNewInputs(state, NewInputs(1, 3E8f, 2.0f), mwstage::CommonEmitterCalculation);
}
BENCHMARK(BM_CommonEmitterNewInputs);

// The common-base example's record with new inputs every call.
void BM_CommonBaseNewInputs(benchmark::State& state) {
  RunWithNewInputs(state, NewInputs(15, 4E9f, 2.0f), mwstage::CommonBaseCalculation);
}
BENCHMARK(BM_CommonBaseNewInputs);

}  // namespace

BENCHMARK_MAIN();
