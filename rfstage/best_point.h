// The best point of a sweep (--best): every point of the grid computed on every core and
// judged by its rows (valid, every --require met, the quantity's value); per transistor (or
// over all, --overall) the point of the largest value (the smallest for -QUANTITY), the
// first in the grid's order among equals; then each such point refined between its
// neighbouring grid points over the inputs given as ranges (refine.h), the refined point
// computed afresh and kept only when it meets the requirements and is better.
//
// The cores are safe to call from several threads at once: a calculation keeps its state in
// its own values, and the console kit's step place, error flag and sine caches are
// thread_local; the rows are rendered into a thread_local row.
#ifndef RFSTAGE_BEST_POINT_H_
#define RFSTAGE_BEST_POINT_H_

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "rfstage/processors.h"
#include "rfstage/program.h"
#include "rfstage/progress.h"
#include "rfstage/refine.h"
#include "rfstage/requirement.h"
#include "rfstage/status.h"
#include "rfstage/stop_request.h"
#include "rfstage/sweep.h"
#include "rfstage/sweep_run.h"

namespace rfstage {

/// What --best asks: the column of the quantity and which way is better.
struct BestTarget {
  int column = -1;        ///< the quantity's column
  bool smallest = false;  ///< -QUANTITY: the smallest value is the best
  int valid_column = -1;  ///< the `valid` flag
};

/// The best point found so far of one group of points (a transistor, or all).
struct Candidate {
  bool found = false;       ///< whether any point met everything
  double value = 0.0;       ///< its value of the quantity
  std::uint64_t point = 0;  ///< its place in the grid
};

/// Whether (value, point) is better than the candidate: a better value, or an equal one
/// earlier in the grid.
bool Better(const Candidate& candidate, double value, std::uint64_t point, bool smallest);

/// The target of `best` ("eta", "-PEX_W") among `columns`; CheckBest must have passed.
BestTarget TargetOf(const std::vector<Column>& columns, const std::string& best);

/// Judges rows: valid, every requirement met, the quantity's value.
class RowJudge {
 public:
  /// A judge of rows for `target` and `filter`, counting failures into `tally` (one count
  /// per requirement and, last, one for `valid`).
  RowJudge(const BestTarget& target, const RowFilter& filter, Tally* tally)
      : target_(target), filter_(filter), tally_(tally) {}
  /// The row's value when it is valid and meets every requirement.
  std::optional<double> Worth(const Row& row) const;

 private:
  const BestTarget& target_;
  const RowFilter& filter_;
  Tally* tally_;
};

/// Takes the rows of a point and keeps the best value among them.
class WorthSink : public RowSink {
 public:
  /// A sink that judges with `judge`.
  explicit WorthSink(const RowJudge& judge, bool smallest) : judge_(judge), smallest_(smallest) {}
  /// Judges a row.
  void Take(const Row& row) override;
  /// Forgets the rows taken.
  void Clear() { best_.reset(); }
  /// The best value of the rows taken that met everything.
  std::optional<double> best() const { return best_; }

 private:
  const RowJudge& judge_;
  bool smallest_;
  std::optional<double> best_;
};

/// The group of a point: its transistor's place on the transistor axis, or 0.
struct Groups {
  int axis = -1;          ///< the transistor axis, -1 for one group
  std::size_t count = 1;  ///< the number of groups
};

/// The groups of a search over `axes`: one per transistor unless `overall`.
Groups GroupsOf(const std::vector<AxisShape>& axes, bool overall);

/// The line said when no point met everything: the requirement that failed most often.
std::string NothingMetLine(const RowFilter& filter, const Tally& tally);

/// The extra columns of a best row: `best` (grid or refined) and `points` (computed).
std::vector<Column> BestColumns(const std::vector<Column>& columns);

/// The best of each group over a part of the grid, and what failed.
struct GridBest {
  std::vector<Candidate> best;  ///< per group
  Tally tally;                  ///< per requirement, then `valid`
};

/// Merges `part` into `whole`.
void Merge(const GridBest& part, bool smallest, GridBest* whole);

/// The points of the grid a thread takes at a time.
inline constexpr std::uint64_t kChunkPoints = 2048;

/// Judges the points of the grid the chunks `next` hands out give into `*found`.
template <Program P>
void SearchChunks(const Sweep<P>& sweep, const Grid& grid, const Groups& groups,
                  const RowJudge& judge, bool smallest, std::atomic<std::uint64_t>* next,
                  Progress* progress, GridBest* found) {
  Point<P> point;
  std::vector<std::size_t> index(sweep.shapes().size(), 0);
  WorthSink sink(judge, smallest);
  for (;;) {
    const std::uint64_t first = next->fetch_add(kChunkPoints, std::memory_order_relaxed);
    if (first >= grid.size() || StopRequested()) return;
    std::uint64_t last = std::min(grid.size(), first + kChunkPoints);
    grid.IndexOf(first, &index);
    for (std::uint64_t k = first; k < last; ++k) {
      if (StopRequested()) {  // a stop is taken at the end of a point
        last = k;
        break;
      }
      sweep.Compute(index, &point);
      sink.Clear();
      sweep.Render(point, sink);
      const std::size_t group = groups.axis < 0 ? 0 : index[static_cast<std::size_t>(groups.axis)];
      if (const auto value = sink.best();
          value && Better(found->best[group], *value, k, smallest)) {
        found->best[group] = {true, *value, k};
      }
      grid.Next(&index);
    }
    progress->AddShared(last - first);
  }
}

/// The best of each group over the whole grid, on every core.
template <Program P>
GridBest SearchGrid(const Sweep<P>& sweep, const Grid& grid, const Groups& groups,
                    const BestTarget& target, const RowFilter& filter, Progress* progress) {
  const auto cores = static_cast<unsigned>(UsableProcessors());
  const auto threads = static_cast<unsigned>(
      std::min<std::uint64_t>(cores, (grid.size() + kChunkPoints - 1) / kChunkPoints));
  const std::size_t counts = filter.requirements().size() + 1;
  std::vector<GridBest> parts(threads, GridBest{std::vector<Candidate>(groups.count),
                                                {std::vector<std::uint64_t>(counts), 0}});
  std::atomic<std::uint64_t> next{0};
  std::vector<std::thread> workers;
  const auto work = [&](unsigned t) {
    GridBest own = parts[t];  // on this thread's own lines of memory, not beside another's
    const RowJudge judge(target, filter, &own.tally);
    SearchChunks(sweep, grid, groups, judge, target.smallest, &next, progress, &own);
    parts[t] = std::move(own);
  };
  try {
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work, t);
  } catch (const std::system_error&) {
    // No thread to spare: the threads started and this one share the grid.
  }
  work(0);
  for (std::thread& worker : workers) worker.join();
  GridBest whole{std::vector<Candidate>(groups.count), {std::vector<std::uint64_t>(counts), 0}};
  for (const GridBest& part : parts) Merge(part, target.smallest, &whole);
  return whole;
}

/// Keeps the first row of a point.
class FirstRow : public RowSink {
 public:
  /// Keeps the row if it is the first.
  void Take(const Row& row) override {
    if (!row_) row_ = row;
  }
  /// The row kept.
  const std::optional<Row>& row() const { return row_; }

 private:
  std::optional<Row> row_;
};

/// The inputs a refinement moves: those given as ranges of more than one value.
template <Program P>
std::vector<std::size_t> MovableAxes(const Sweep<P>& sweep) {
  std::vector<std::size_t> movable;
  const std::vector<AxisShape> shapes = sweep.shapes();
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    if (shapes[i].range && shapes[i].size > 1 && sweep.axis(i).set) movable.push_back(i);
  }
  return movable;
}

/// The box between the neighbours of the grid point `index` over the `movable` inputs.
template <Program P>
RefineBox BoxAround(const Sweep<P>& sweep, const std::vector<std::size_t>& index,
                    const std::vector<std::size_t>& movable) {
  RefineBox box;
  for (const std::size_t i : movable) {
    const Axis<typename P::Inputs>& axis = sweep.axis(i);
    const std::size_t at = index[i];
    const double below = axis.value(at == 0 ? 0 : at - 1);
    const double above = axis.value(std::min(at + 1, axis.shape.size - 1));
    box.lower.push_back(std::min(below, above));
    box.upper.push_back(std::max(below, above));
    box.start.push_back(axis.value(at));
  }
  return box;
}

/// The row of the point `index` with `moved` inputs (none: the grid point), computed afresh,
/// and its worth.
template <Program P>
std::optional<Row> FreshRow(const Sweep<P>& sweep, const std::vector<std::size_t>& index,
                            const std::vector<std::pair<std::size_t, double>>& moved) {
  Point<P> point;
  sweep.ComputeMoved(index, moved, &point);
  FirstRow first;
  sweep.Render(point, first);
  return first.row();
}

/// The moves of the `movable` inputs to `x`.
std::vector<std::pair<std::size_t, double>> MovesOf(const std::vector<std::size_t>& movable,
                                                    const std::vector<double>& x);

/// The best row of a group from its grid candidate: refined when that is better.
template <Program P>
Row RefinedRow(const Sweep<P>& sweep, const Grid& grid, const Candidate& candidate,
               const BestTarget& target, const RowFilter& filter, std::uint64_t grid_points) {
  std::vector<std::size_t> index;
  grid.IndexOf(candidate.point, &index);
  const std::vector<std::size_t> movable = MovableAxes(sweep);
  Tally unused{std::vector<std::uint64_t>(filter.requirements().size() + 1), 0};
  const RowJudge judge(target, filter, &unused);
  const Worth worth = [&](const std::vector<double>& x) -> std::optional<double> {
    const std::optional<Row> row = FreshRow(sweep, index, MovesOf(movable, x));
    return row ? judge.Worth(*row) : std::nullopt;
  };
  const Refined refined = Refine(BoxAround(sweep, index, movable), candidate.value, target.smallest,
                                 worth, RefineBudget(movable.size()));
  std::uint64_t points = grid_points + static_cast<std::uint64_t>(refined.evaluations);
  std::optional<Row> row;
  std::string kind = "grid";
  if (refined.better) {
    row = FreshRow(sweep, index, MovesOf(movable, refined.x));  // confirmed as a fresh run
    ++points;
    const std::optional<double> value = row ? judge.Worth(*row) : std::nullopt;
    if (value && Better(candidate, *value, candidate.point, target.smallest)) kind = "refined";
  }
  if (kind == "grid") row = FreshRow(sweep, index, {});
  row->push_back(kind);
  row->push_back(static_cast<std::int64_t>(points));
  return *row;
}

/// The best rows of the groups that have one, refined on every core.
template <Program P>
std::vector<Row> RefineAll(const Sweep<P>& sweep, const Grid& grid, const GridBest& found,
                           const BestTarget& target, const RowFilter& filter,
                           std::uint64_t grid_points) {
  std::vector<std::optional<Row>> rows(found.best.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t g; (g = next.fetch_add(1)) < rows.size() && !StopRequested();) {
      if (found.best[g].found) {
        rows[g] = RefinedRow(sweep, grid, found.best[g], target, filter, grid_points);
      }
    }
  };
  std::vector<std::thread> workers;
  const auto cores = static_cast<unsigned>(UsableProcessors());
  try {
    for (unsigned t = 1; t < std::min<std::size_t>(cores, rows.size()); ++t) {
      workers.emplace_back(work);
    }
  } catch (const std::system_error&) {
    // No thread to spare: this one refines the rest.
  }
  work();
  for (std::thread& worker : workers) worker.join();
  std::vector<Row> kept;
  for (std::optional<Row>& row : rows) {
    if (row) kept.push_back(std::move(*row));
  }
  return kept;
}

/// Writes the best rows; says on stderr what no group could meet.
Status WriteBest(const std::vector<Column>& columns, const OutputOptions& options,
                 const std::vector<Row>& rows, const GridBest& found, const RowFilter& filter,
                 std::FILE* out);

/// Runs --best over the grid of `sweep` and writes a row per transistor (or one row);
/// CheckOutput must have passed. A stop signal ends it with nothing written, then the
/// program dies by the signal (as a sweep's stop does).
template <Program P>
Status RunBest(const Sweep<P>& sweep, const OutputOptions& options, std::FILE* out) {
  CatchStopSignals();
  RowFilter filter;
  if (Status parsed = RowFilter::Make(sweep.columns(), options.require, &filter); !parsed.ok()) {
    return parsed;
  }
  const std::vector<AxisShape> axes = sweep.shapes();
  const Grid grid(SizesOf(axes));
  const Groups groups = GroupsOf(axes, options.overall);
  const BestTarget target = TargetOf(sweep.columns(), options.best);
  GridBest found;
  std::vector<Row> rows;
  {
    Progress progress(grid.size(), options.progress);
    found = SearchGrid(sweep, grid, groups, target, filter, &progress);
    if (!StopRequested()) {
      rows = RefineAll(sweep, grid, found, target, filter, grid.size() / groups.count);
    }
  }  // the bar is cleared before anything more is said
  if (const int signal = StopSignal()) DieBySignal(signal);
  return WriteBest(sweep.columns(), options, rows, found, filter, out);
}

}  // namespace rfstage

#endif  // RFSTAGE_BEST_POINT_H_
