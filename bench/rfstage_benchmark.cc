// rfstage: a 1,000,000-point sweep to CSV (stdout to a file) against the core's own cost of a
// calculation at the same points, and the peak RSS of that sweep against a 10-point one.
//
// The goals: time per point at most 1.5 x the core's time per calculation; peak RSS at 10^6
// points at most 1.1 x the peak RSS at 10 points.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mwstage/core.h"
#include "rfstage/sweep.h"

namespace {

constexpr long kPoints = 1'000'000;

// What the benchmarks measured, for the summary after them.
double core_ns = 0;     // ns per core calculation
double sweep_ns = 0;    // ns per point of the whole sweep
long rss_kb_large = 0;  // peak RSS of the 10^6-point sweep, KB
long rss_kb_small = 0;  // peak RSS of the 10-point sweep, KB

// The core alone: record 11 at 10 W, over the frequencies of the sweep, every call the first
// calculation of a fresh run, as rfstage does it.
void BM_CoreCalculationOverTheSweep(benchmark::State& state) {
  const rfstage::Values F = rfstage::ParseValues("1e8:1e9:1000000").values.front();
  mwstage::StageInputs inputs{mwstage::ParametersOf(mwstage::CatalogueRecord(11)), 0.0f, 10.0f,
                              mwstage::CarriedState{}};
  std::size_t i = 0;
  for (auto _ : state) {
    inputs.F = F.at(i);
    i = (i + 1) % F.size();
    mwstage::StageOutcome outcome = mwstage::StageCalculation(inputs);
    benchmark::DoNotOptimize(outcome);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CoreCalculationOverTheSweep);

struct Run {
  double seconds = 0;
  long rss_kb = 0;
  bool ok = false;
};

// rfstage as a process with stdout to a file; its wall time and peak RSS (from wait4).
Run Sweep(const std::string& freq) {
  char path[] = "/tmp/rfstage-bench-XXXXXX";
  const int out = mkstemp(path);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out, 1);
    execl(RFSTAGE_BINARY, RFSTAGE_BINARY, "mwstage", "--transistor", "11", "--freq", freq.c_str(),
          "--power", "10", "--format", "csv", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.rss_kb = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  close(out);
  unlink(path);
  return run;
}

void BM_SweepToCsv(benchmark::State& state) {
  for (auto _ : state) {
    const Run run = Sweep("1e8:1e9:1000000");
    if (!run.ok) state.SkipWithError("rfstage failed");
    state.SetIterationTime(run.seconds);
    rss_kb_large = std::max(rss_kb_large, run.rss_kb);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
  state.counters["peak_rss_kb"] = static_cast<double>(rss_kb_large);
}
BENCHMARK(BM_SweepToCsv)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TenPointSweep(benchmark::State& state) {
  for (auto _ : state) {
    const Run run = Sweep("1e8:1e9:10");
    if (!run.ok) state.SkipWithError("rfstage failed");
    state.SetIterationTime(run.seconds);
    rss_kb_small = std::max(rss_kb_small, run.rss_kb);
  }
  state.counters["peak_rss_kb"] = static_cast<double>(rss_kb_small);
}
BENCHMARK(BM_TenPointSweep)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Keeps the per-item times of the runs for the summary.
class Summary : public benchmark::ConsoleReporter {
 public:
  Summary() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // The adjusted real time is per iteration, in the run's time unit.
      const double seconds =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.benchmark_name() == "BM_CoreCalculationOverTheSweep") core_ns = seconds * 1e9;
      if (run.benchmark_name().rfind("BM_SweepToCsv", 0) == 0) {
        sweep_ns = seconds / static_cast<double>(kPoints) * 1e9;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  using Run = benchmark::BenchmarkReporter::Run;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Summary reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (core_ns > 0 && sweep_ns > 0 && rss_kb_small > 0) {
    const double time_ratio = sweep_ns / core_ns;
    const double rss_ratio = static_cast<double>(rss_kb_large) / static_cast<double>(rss_kb_small);
    std::printf(
        "rfstage sweep: %.0f ns per point, core %.0f ns per calculation: %.2f x (goal 1.5) %s\n",
        sweep_ns, core_ns, time_ratio, time_ratio <= 1.5 ? "ok" : "ABOVE");
    std::printf("rfstage peak RSS: %ld KB at 10^6 points, %ld KB at 10: %.3f x (goal 1.1) %s\n",
                rss_kb_large, rss_kb_small, rss_ratio, rss_ratio <= 1.1 ? "ok" : "ABOVE");
  }
  return 0;
}
