// Cost of one stage calculation of hfstage on a loaded catalogue record, in ns per call.
#include <benchmark/benchmark.h>

#include <cmath>

#include "console/formula.h"
#include "hfstage/calculation.h"
#include "hfstage/catalogue.h"
#include "hfstage/run_state.h"

using namespace kit;

namespace {

// The worked example: record 1 at 30 MHz, 50 W and a cut-off angle of 90 degrees; all six limit
// checks pass, and the calculation changes none of its inputs, so every call computes the same.
void BM_StageCalculation(benchmark::State& state) {
  State() = RunState{};
  ClearFaults();
  ReadRecord();
  State().F = 3E7f;
  State().P1 = 50.0f;
  State().T = 90.0f;
  for (auto _ : state) {
    if (StageCalculation() != 0) state.SkipWithError("a limit check failed");
    benchmark::DoNotOptimize(State().KP);
  }
  if (std::fabs(State().KP - 16.39f) > 16.39f * 5E-4f) state.SkipWithError("wrong result");
}
BENCHMARK(BM_StageCalculation);

}  // namespace

BENCHMARK_MAIN();
