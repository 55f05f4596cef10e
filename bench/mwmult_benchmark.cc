// Cost of one multiplier mode calculation of mwmult on a parameter set, in ns per call.
#include <benchmark/benchmark.h>

#include <cmath>

#include "mwmult/core.h"

using mwmult::Calculate;
using mwmult::Outcome;
using mwmult::ParameterSet;
using mwmult::Status;

namespace {

/// The frequency doubler of the examples (examples/doubler/INPUTP.PAR).
ParameterSet Doubler() {
  ParameterSet p;
  p.PN = 4.0f, p.U0 = 28.0f, p.FV = 2E9f, p.N = 2, p.Q = 60.0f, p.H = 40.0f, p.U = 0.7f;
  p.SG = 0.8f, p.FG = 4E9f, p.C1 = 8E-12f, p.C2 = 60E-12f, p.RB = 1.5f, p.RA = 0.2f;
  p.RK = 2.0f, p.L1 = 1E-9f, p.L2 = 1E-9f, p.L3 = 0.3E-9f, p.IR = 2.5f, p.T = 60.0f;
  return p;
}

// The whole calculation, steps 1 to 18; the doubler's load is below the shunt resistance, so
// the amplitude dialogue asks nothing. The program shows KP as 6.26.
//
// The whole outcome is kept from the optimiser, and the figures are read from it afterwards as
// plain values. DoNotOptimize on one kit::Single member instead (a 4-byte class) takes Google
// Benchmark's "+m,r" path, after which g++ 12 at -O3 stores a stale stack slot back into the
// member, so that the check read a value the core never computed.
void BM_CalculateMode(benchmark::State& state) {
  const ParameterSet parameters = Doubler();
  Status status = Status::Report;
  float KP = 0.0f;
  for (auto _ : state) {
    Outcome outcome = Calculate(parameters);
    benchmark::DoNotOptimize(outcome);
    status = outcome.status;
    KP = outcome.mode.KP;
  }
  if (status != Status::Report) {
    state.SkipWithError("the calculation did not reach the report");
  } else if (std::fabs(KP - 6.26f) > 0.005f) {
    state.SkipWithError("wrong result");
  }
}
BENCHMARK(BM_CalculateMode);

}  // namespace

BENCHMARK_MAIN();
