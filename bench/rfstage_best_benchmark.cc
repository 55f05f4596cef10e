// rfstage --best: the search of the design example over a 3-input grid of about 10^5 points
// per transistor (mwstage: every transistor, F, U0, U4), as a process (wall time), and the
// throughput of its grid on every core against the core's own rate on one thread.
//
// The goals: the whole search at most 1 s wall; the grid's throughput at least
// 0.8 x cores x the single-thread core rate (printed as the cost against that ideal, at
// most 1.25).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "mwstage/core.h"
#include "mwstage/quantities.h"
#include "rfstage/best_point.h"
#include "rfstage/mwstage_sweep.h"
#include "rfstage/sweep.h"

namespace {

using Clock = std::chrono::steady_clock;
using rfstage::MwstageStages;

const char* const kFreq = "3e8:5e8:46";
const char* const kSupply = "10:40:47";
const char* const kBias = "-1:1:47";

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

rfstage::Values ValuesOf(const char* text) { return rfstage::ParseValues(text).values.front(); }

// The axis of an input of the stage over `values`.
rfstage::Axis<MwstageStages::Inputs> InputAxis(std::size_t input, const char* text) {
  const rfstage::Values values = ValuesOf(text);
  rfstage::Axis<MwstageStages::Inputs> axis;
  axis.shape = {"--input", MwstageStages::InputColumn(input), values.size(), false, values.at(0),
                true};
  const auto write = mwstage::InputQuantities()[input].write;
  axis.apply = [write, values](MwstageStages::Inputs& in, std::size_t i) {
    write(in.core, values.at(i));
  };
  axis.value = [values](std::size_t i) { return values.at(i); };
  axis.set = [write](MwstageStages::Inputs& in, double x) { write(in.core, x); };
  return axis;
}

// The core alone on one thread over every `stride`-th point of the grid: calculations a second.
double CoreRate(const rfstage::Sweep<MwstageStages>& sweep, const rfstage::Grid& grid,
                std::uint64_t stride) {
  rfstage::Point<MwstageStages> point;
  std::vector<std::size_t> index;
  std::uint64_t count = 0;
  const Clock::time_point start = Clock::now();
  for (std::uint64_t k = 0; k < grid.size(); k += stride, ++count) {
    grid.IndexOf(k, &index);
    sweep.Compute(index, &point);  // the inputs set as the search sets them, then the core
  }
  return static_cast<double>(count) / Since(start);
}

// The grid of the search on every core: points a second.
double GridRate(const rfstage::Sweep<MwstageStages>& sweep, const rfstage::Grid& grid) {
  rfstage::RowFilter filter;
  (void)rfstage::RowFilter::Make(sweep.columns(), {"reserves>=1"}, &filter);
  const rfstage::BestTarget target = rfstage::TargetOf(sweep.columns(), "eta");
  const rfstage::Groups groups = rfstage::GroupsOf(sweep.shapes(), false);
  rfstage::Progress progress(grid.size(), false);
  const Clock::time_point start = Clock::now();
  const rfstage::GridBest found =
      rfstage::SearchGrid(sweep, grid, groups, target, filter, &progress);
  const double seconds = Since(start);
  if (found.tally.rows != grid.size())
    std::printf("the grid judged %llu rows\n", static_cast<unsigned long long>(found.tally.rows));
  return static_cast<double>(grid.size()) / seconds;
}

// The grid of the search on this thread alone: points a second (what judging a point costs
// beside its calculation).
double OneThreadRate(const rfstage::Sweep<MwstageStages>& sweep, const rfstage::Grid& grid) {
  rfstage::RowFilter filter;
  (void)rfstage::RowFilter::Make(sweep.columns(), {"reserves>=1"}, &filter);
  const rfstage::BestTarget target = rfstage::TargetOf(sweep.columns(), "eta");
  const rfstage::Groups groups = rfstage::GroupsOf(sweep.shapes(), false);
  rfstage::Progress progress(grid.size(), false);
  rfstage::GridBest found{std::vector<rfstage::Candidate>(groups.count),
                          {std::vector<std::uint64_t>(2), 0}};
  const rfstage::RowJudge judge(target, filter, &found.tally);
  std::atomic<std::uint64_t> next{0};
  const Clock::time_point start = Clock::now();
  rfstage::SearchChunks(sweep, grid, groups, judge, false, &next, &progress, &found);
  return static_cast<double>(grid.size()) / Since(start);
}

// The search as a process with its output to /dev/null: wall seconds, or a negative number.
double ProcessSeconds() {
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(127);
    execl(RFSTAGE_BINARY, RFSTAGE_BINARY, "mwstage", "--transistor", "all", "--freq", kFreq,
          "--power", "10", "--supply", kSupply, "--bias", kBias, "--best", "eta", "--require",
          "reserves>=1", "--format", "csv", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = Since(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

}  // namespace

int main() {
  const MwstageStages stages(rfstage::MwstageTransistors({}));
  std::vector<std::size_t> all(mwstage::kCatalogueSize);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  MwstageStages::Inputs base;
  base.core.P1 = 10.0f;
  const rfstage::Sweep<MwstageStages> sweep(
      stages, base,
      {stages.TransistorAxis(all), InputAxis(mwstage::kInputF, kFreq),
       InputAxis(mwstage::kInputU0, kSupply), InputAxis(mwstage::kInputU4, kBias)});
  const rfstage::Grid grid(rfstage::SizesOf(sweep.shapes()));
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());

  double wall = 1e9;
  for (int run = 0; run < 3; ++run) {
    const double seconds = ProcessSeconds();
    if (seconds >= 0) wall = std::min(wall, seconds);
  }
  double core = 0;
  double grid_rate = 0;
  double one_thread = 0;
  for (int run = 0; run < 3; ++run) {
    core = std::max(core, CoreRate(sweep, grid, 1));
    grid_rate = std::max(grid_rate, GridRate(sweep, grid));
  }
  one_thread = OneThreadRate(sweep, grid);
  const double share = grid_rate / (cores * core);
  std::printf(
      "rfstage --best: %llu points (%d transistors x %llu) in %.3f s wall (goal <= 1 s): %s\n",
      static_cast<unsigned long long>(grid.size()), mwstage::kCatalogueSize,
      static_cast<unsigned long long>(grid.size() / mwstage::kCatalogueSize), wall,
      wall <= 1.0 ? "ok" : "ABOVE");
  std::printf(
      "rfstage --best grid: %.3g points/s on %u cores, single-thread core %.3g/s: %.2f x cores x "
      "core rate (goal >= 0.8), cost %.2f x the ideal (goal <= 1.25): %s\n",
      grid_rate, cores, core, share, 1.0 / share, 1.0 / share <= 1.25 ? "ok" : "ABOVE");
  std::printf(
      "rfstage --best grid on one thread: %.3g points/s, %.2f x the core rate (for "
      "information)\n",
      one_thread, one_thread / core);
  return 0;
}
