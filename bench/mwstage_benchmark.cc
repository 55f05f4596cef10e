// Cost of one stage calculation of mwstage on a loaded catalogue record, in ns per call.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>

#include "mwstage/catalogue.h"
#include "mwstage/common_base.h"
#include "mwstage/common_emitter.h"
#include "mwstage/run_state.h"

namespace {

/// A fresh run with catalogue record `k` at F and P1, PI as the program sets it at the start.
void LoadConditions(int k, float F, float P1) {
  State() = RunState{};
  State().PI = 3.141593f;
  State().F = F;
  State().P1 = P1;
  LoadRecord(k);
}

/// Sends stdout to /dev/null while it lives: the warnings that a calculation prints reach
/// stdout whenever the kit's screen buffer fills, and must not mix with the benchmark's table.
class StdoutToNull {
 public:
  StdoutToNull() : saved_(dup(STDOUT_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  ~StdoutToNull() {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  StdoutToNull(const StdoutToNull&) = delete;
  StdoutToNull& operator=(const StdoutToNull&) = delete;

 private:
  int saved_;
};

/// Marks the run as failed when `value` is not `figure` to four significant digits.
void Expect(benchmark::State& state, float value, float figure) {
  if (std::fabs(value - figure) > std::fabs(figure) * 6E-4f) state.SkipWithError("wrong result");
}

// The worked common-emitter example: record 1 at 300 MHz and 2 W (no warning, U0 stays 28, so
// every call computes the same mode).
void BM_CommonEmitterCalculation(benchmark::State& state) {
  LoadConditions(1, 3E8f, 2.0f);
  for (auto _ : state) {
    CommonEmitterCalculation();
    benchmark::DoNotOptimize(State().stage.KP);
  }
  Expect(state, State().stage.KP, 5.741f);
}
BENCHMARK(BM_CommonEmitterCalculation);

// The worked common-base example: record 15 at 4 GHz and 2 W. The calculation raises U0 from
// 12.6 V by whole volts, so each call loads the record again (the load is a copy of 22 fields);
// its warnings are printed into the kit's screen buffer, as in the program.
void BM_CommonBaseCalculation(benchmark::State& state) {
  LoadConditions(15, 4E9f, 2.0f);
  const StdoutToNull quiet;
  for (auto _ : state) {
    LoadRecord(15);
    CommonBaseCalculation();
    benchmark::DoNotOptimize(State().stage.KP);
  }
  Expect(state, State().stage.KP, 1.13f);
}
BENCHMARK(BM_CommonBaseCalculation);

}  // namespace

BENCHMARK_MAIN();
