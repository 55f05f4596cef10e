// rfstage: a 1,000,000-point sweep to CSV (stdout to a file) against the core's own cost of a
// calculation at the same points; the whole row (calculation and text) on one thread against
// the sweep on every processor; 1,000 points of a --points file in one process; the peak RSS
// of the long sweep against a 10-point one.
//
// The goals: CPU a point (user and system time of the process) at most 1.5 x the core's time
// a calculation; the sweep's rate at least 0.8 x processors x the one-thread rate of the
// whole row; the 1,000 points of a file in at most 20 ms; peak RSS at 10^6 points at most
// 1.1 x the peak RSS at 10 points. The process figures are medians of several runs, with the
// 10th to 90th percentile beside them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mwstage/core.h"
#include "mwstage/quantities.h"
#include "rfstage/mwstage_sweep.h"
#include "rfstage/sweep.h"
#include "rfstage/writers.h"

namespace {

constexpr long kPoints = 1'000'000;
constexpr int kRuns = 5;

// What the per-call benchmarks measured, for the summary after them.
double core_ns = 0;  // ns per core calculation
double row_ns = 0;   // ns per whole row (calculation, cells, text) on one thread

const rfstage::Values& Frequencies() {
  static const rfstage::Values values = rfstage::ParseValues("1e8:1e9:1000000").values.front();
  return values;
}

// The core alone: record 11 at 10 W, over the frequencies of the sweep, every call the first
// calculation of a fresh run, as rfstage does it.
void BM_CoreCalculationOverTheSweep(benchmark::State& state) {
  const rfstage::Values& F = Frequencies();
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

// Formats each row into a buffer that is emptied now and then, as a batch of the pipeline.
class TextSink : public rfstage::RowSink {
 public:
  explicit TextSink(const rfstage::Formatter& formatter) : formatter_(formatter) {}
  void Take(const rfstage::Row& row) override {
    if (text_.size() > 16384) text_.clear();
    formatter_.Append(row, &text_);
  }

 private:
  const rfstage::Formatter& formatter_;
  std::string text_;
};

// The whole row of the sweep's points on one thread: the inputs set from the axes, the
// calculation, the cells and the CSV text, as a worker of the pipeline does them.
void BM_WholeRowOnOneThread(benchmark::State& state) {
  using rfstage::MwstageStages;
  const MwstageStages stages(rfstage::MwstageTransistors({}));
  std::vector<rfstage::Axis<MwstageStages::Inputs>> axes;
  axes.push_back(stages.TransistorAxis({10}));  // record 11
  const auto inputs = mwstage::InputQuantities();
  rfstage::Axis<MwstageStages::Inputs> freq;
  freq.shape.size = Frequencies().size();
  freq.apply = [write = inputs[mwstage::kInputF].write](MwstageStages::Inputs& in, std::size_t i) {
    write(in.core, Frequencies().at(i));
  };
  axes.push_back(freq);
  rfstage::Axis<MwstageStages::Inputs> power;
  power.apply = [write = inputs[mwstage::kInputP1].write](MwstageStages::Inputs& in, std::size_t) {
    write(in.core, 10.0);
  };
  axes.push_back(power);
  const rfstage::Sweep<MwstageStages> sweep(stages, {}, std::move(axes));
  const rfstage::Grid grid(rfstage::SizesOf(sweep.shapes()));
  const auto formatter = rfstage::MakeFormatter(rfstage::Format::kCsv, sweep.columns());
  TextSink sink(*formatter);
  rfstage::Point<MwstageStages> point;
  std::vector<std::size_t> index(3, 0);
  for (auto _ : state) {
    sweep.Compute(index, &point);
    sweep.Render(point, sink);
    grid.Next(&index);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WholeRowOnOneThread);

struct Run {
  double seconds = 0;
  double cpu_seconds = 0;
  long rss_kb = 0;
  long long bytes = 0;  // written to the file
  bool ok = false;
};

// Where a run's stdout goes.
enum class Into { kFile, kNull };

// rfstage as a process with stdout to a new file or /dev/null (stdin from `input`, when
// named); its wall time, CPU time, peak RSS (from wait4) and the bytes it wrote to the file.
Run Rfstage(const std::vector<std::string>& args, const char* input = nullptr,
            Into into = Into::kFile) {
  char path[] = "/tmp/rfstage-bench-XXXXXX";
  const int out = into == Into::kFile ? mkstemp(path) : open("/dev/null", O_WRONLY);
  std::vector<char*> argv = {const_cast<char*>(RFSTAGE_BINARY)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out, 1);
    if (input != nullptr) {
      const int in = open(input, O_RDONLY);
      dup2(in, 0);
    }
    execv(RFSTAGE_BINARY, argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  run.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.rss_kb = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  struct stat written {};
  if (fstat(out, &written) == 0 && S_ISREG(written.st_mode)) run.bytes = written.st_size;
  close(out);
  if (into == Into::kFile) unlink(path);
  return run;
}

// The seconds one thread takes to write `bytes` into a new file in 64 KiB writes: what the
// sweep's output costs the file system alone, in the order it must be written.
double FileWriteSeconds(long long bytes) {
  char path[] = "/tmp/rfstage-bench-XXXXXX";
  const int out = mkstemp(path);
  const std::string block(64 * 1024, 'x');
  const auto start = std::chrono::steady_clock::now();
  for (long long left = bytes; left > 0;) {
    const auto piece = static_cast<std::size_t>(std::min<long long>(left, block.size()));
    if (write(out, block.data(), piece) != static_cast<ssize_t>(piece)) break;
    left -= static_cast<long long>(piece);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(out);
  unlink(path);
  return seconds;
}

// The median and the 10th and 90th percentiles of some figures.
struct Spread {
  double median = 0, low = 0, high = 0;
};

Spread SpreadOf(std::vector<double> x) {
  std::sort(x.begin(), x.end());
  const auto at = [&](double q) { return x[static_cast<std::size_t>(q * (x.size() - 1) + 0.5)]; };
  return {at(0.5), at(0.1), at(0.9)};
}

const char* Verdict(bool ok) { return ok ? "ok" : "ABOVE"; }

// The processors this process may run on.
int Processors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return CPU_COUNT(&set);
}

// The wall time of `processors` copies of rfstage running `args` at once into /dev/null,
// each pinned to a processor of its own (so each on one thread): what the machine gives
// independent work on all its processors, the ceiling of any sharing of one sweep.
double IndependentSeconds(const std::vector<std::string>& args, int processors) {
  std::vector<char*> argv = {const_cast<char*>(RFSTAGE_BINARY)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  cpu_set_t mine;
  sched_getaffinity(0, sizeof mine, &mine);
  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> children;
  for (int cpu = 0, started = 0; cpu < CPU_SETSIZE && started < processors; ++cpu) {
    if (!CPU_ISSET(cpu, &mine)) continue;
    ++started;
    const pid_t pid = fork();
    if (pid == 0) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      sched_setaffinity(0, sizeof one, &one);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      execv(RFSTAGE_BINARY, argv.data());
      _exit(127);
    }
    children.push_back(pid);
  }
  for (const pid_t child : children) waitpid(child, nullptr, 0);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A CSV file of 1,000 points of no grid: frequency and power change together.
std::string ThousandPointsFile() {
  const std::string path = "/tmp/rfstage-bench-points.csv";
  std::FILE* file = std::fopen(path.c_str(), "w");
  std::fprintf(file, "freq,power\n");
  for (int i = 0; i < 1000; ++i) std::fprintf(file, "%g,%g\n", 1e8 + i * 9e5, 1.0 + i * 0.01);
  std::fclose(file);
  return path;
}

void SweepFigures() {
  const std::vector<std::string> sweep = {"mwstage", "--transistor",    "11",
                                          "--freq",  "1e8:1e9:1000000", "--power",
                                          "10",      "--format",        "csv"};
  std::vector<double> wall, cpu, null_wall, write_wall;
  long rss_large = 0, rss_small = 0;
  long long bytes = 0;
  for (int i = 0; i < kRuns; ++i) {
    const Run run = Rfstage(sweep);
    if (!run.ok) std::printf("rfstage failed\n");
    wall.push_back(run.seconds / kPoints * 1e9);
    cpu.push_back(run.cpu_seconds / kPoints * 1e9);
    rss_large = std::max(rss_large, run.rss_kb);
    bytes = run.bytes;
    null_wall.push_back(Rfstage(sweep, nullptr, Into::kNull).seconds / kPoints * 1e9);
    write_wall.push_back(FileWriteSeconds(bytes) / kPoints * 1e9);
  }
  std::vector<std::string> small = sweep;
  small[4] = "1e8:1e9:10";
  for (int i = 0; i < kRuns; ++i) rss_small = std::max(rss_small, Rfstage(small).rss_kb);
  const Spread w = SpreadOf(wall), c = SpreadOf(cpu);
  std::printf("rfstage sweep: wall %.0f ns a point (%.0f-%.0f), CPU %.0f ns a point (%.0f-%.0f)\n",
              w.median, w.low, w.high, c.median, c.low, c.high);
  if (core_ns > 0) {
    const double ratio = c.median / core_ns;
    std::printf("rfstage CPU a point: %.2f x the core's %.0f ns (goal 1.5) %s\n", ratio, core_ns,
                Verdict(ratio <= 1.5));
  }
  if (row_ns > 0) {
    const int processors = Processors();
    const auto scaling = [&](const char* into, const Spread& s) {
      const double ratio = (1e9 / s.median) / (processors * 1e9 / row_ns);
      std::printf(
          "rfstage on %d processors into %s: %.2f M points/s, %.2f x processors x the one-thread "
          "rate of the whole row (%.0f ns) (goal >= 0.8) %s\n",
          processors, into, 1e3 / s.median, ratio, row_ns, ratio >= 0.8 ? "ok" : "BELOW");
    };
    scaling("a file", w);
    scaling("/dev/null", SpreadOf(null_wall));
    std::vector<double> independent;
    for (int i = 0; i < kRuns; ++i) {
      independent.push_back(IndependentSeconds(sweep, processors) / processors / kPoints * 1e9);
    }
    const Spread alone = SpreadOf(independent);
    std::printf(
        "  %d sweeps at once, one a processor (no sharing): %.2f M points/s in all, %.2f x "
        "processors x the one-thread rate (the machine's own ceiling)\n",
        processors, 1e3 / alone.median, (1e9 / alone.median) / (processors * 1e9 / row_ns));
    const Spread written = SpreadOf(write_wall);
    std::printf(
        "  writing its %.0f MB into a file alone, one thread: %.0f ns a point (%.0f-%.0f), at "
        "most %.2f M points/s, %.2f x processors x the one-thread rate\n",
        static_cast<double>(bytes) / 1e6, written.median, written.low, written.high,
        1e3 / written.median, (1e9 / written.median) / (processors * 1e9 / row_ns));
  }
  const double rss = static_cast<double>(rss_large) / static_cast<double>(rss_small);
  std::printf("rfstage peak RSS: %ld KB at 10^6 points, %ld KB at 10: %.3f x (goal 1.1) %s\n",
              rss_large, rss_small, rss, Verdict(rss <= 1.1));
}

void PointsFileFigures() {
  const std::string path = ThousandPointsFile();
  std::vector<double> ms;
  for (int i = 0; i < 4 * kRuns; ++i) {
    const Run run = Rfstage({"mwstage", "--transistor", "11", "--points", path});
    if (!run.ok) std::printf("rfstage --points failed\n");
    ms.push_back(run.seconds * 1e3);
  }
  std::remove(path.c_str());
  const Spread s = SpreadOf(ms);
  std::printf("rfstage --points, 1,000 points in one process: %.1f ms (%.1f-%.1f) (goal 20) %s\n",
              s.median, s.low, s.high, Verdict(s.median <= 20));
}

// Keeps the per-item times of the runs for the summary.
class Summary : public benchmark::ConsoleReporter {
 public:
  Summary() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const double ns =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      if (run.benchmark_name() == "BM_CoreCalculationOverTheSweep") core_ns = ns;
      if (run.benchmark_name() == "BM_WholeRowOnOneThread") row_ns = ns;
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
  SweepFigures();
  PointsFileFigures();
  return 0;
}
