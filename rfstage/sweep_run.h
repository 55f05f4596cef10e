// Running a sweep (program.h): every point of the grid of inputs through a program's
// calculation, the rows out through a writer (or sorted by their keys first), a plot, a
// progress bar; a failed write or a stop signal ends it at a row's end.
#ifndef RFSTAGE_SWEEP_RUN_H_
#define RFSTAGE_SWEEP_RUN_H_

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "rfstage/column_choice.h"
#include "rfstage/output_stream.h"
#include "rfstage/pipeline.h"
#include "rfstage/plot.h"
#include "rfstage/plot_feed.h"
#include "rfstage/program.h"
#include "rfstage/progress.h"
#include "rfstage/requirement.h"
#include "rfstage/row.h"
#include "rfstage/sorted_rows.h"
#include "rfstage/status.h"
#include "rfstage/stop_request.h"
#include "rfstage/sweep.h"
#include "rfstage/writers.h"

namespace rfstage {

/// What becomes of the rows.
struct OutputOptions {
  Format format = Format::kCsv;   ///< how the rows are written
  bool write_rows = true;         ///< false: only the plot
  std::string sort;               ///< quantity to order by ("-KP" rising); empty: as computed
  std::vector<std::string> plot;  ///< quantities to plot; empty: no plot
  std::string output;             ///< the plot's file; empty: the terminal
  bool map = false;               ///< the plot a heat map with contours over two inputs
  std::string program;            ///< the subcommand, for the plot's title
  bool progress = false;          ///< whether a progress bar may be drawn on stderr
  std::vector<std::string> require;  ///< --require: every row kept meets them all
  std::string best;                  ///< --best QUANTITY (-QUANTITY: the smallest); empty: none
  bool overall = false;              ///< --overall: one best point of all transistors
  /// The columns written, when not every column of the rows (--columns, a terminal's width).
  std::shared_ptr<const ColumnChoice> choice;
};

/// Whether the options fit the sweep: an unknown quantity, a plot over more than one varying
/// input ... is a usage error ("--sort: ...").
Status CheckOutput(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
                   const OutputOptions& options);

/// Whether --best names a number of rows that have a validity (a usage error if not).
Status CheckBest(const std::vector<Column>& columns, const OutputOptions& options);

/// "; did you mean NAME?" for a mistyped quantity, naming the nearest column or alias; empty
/// when no name is near.
std::string Suggestion(const std::vector<Column>& columns, const std::string& name);

/// What the options ask of the plot.
PlotOptions PlotOptionsOf(const OutputOptions& options);

/// The sizes of the axes, for the grid.
std::vector<std::size_t> SizesOf(const std::vector<AxisShape>& axes);

/// Everything one run of a sweep works with, whatever its program.
struct RunState {
  const std::vector<Column>& columns;  ///< the columns of the rows
  const OutputOptions& options;        ///< what becomes of the rows
  const Grid& grid;                    ///< the points
  OutputStream& stream;                ///< where the rows go
  Progress& progress;                  ///< the bar
  PlotFeed& feed;                      ///< the plot, if any
  const RowFilter& filter;             ///< the requirements
  Tally& tally;                        ///< what the requirements left out
};

/// How the points of a run ended, besides a failed write or a stop signal.
enum class Ending {
  kDone,             ///< the points were computed (all, or up to a stop)
  kSortOutOfMemory,  ///< the keys of --sort did not fit in memory
};

/// Whether the run goes through the threaded pipeline: rows only, unsorted, long enough.
bool PipelineFits(const RunState& run);

/// Whether the sweep stops after this point: a write failed, or a stop signal came.
bool Stopping(const OutputStream& stream);

/// Where the rows computed in this thread go: the writer, the sort's keys, the plot.
class InOrderOutput {
 public:
  /// The output of `run`.
  explicit InOrderOutput(const RunState& run);
  ~InOrderOutput();
  /// The sink of every row.
  RowSink& sink();
  /// The sort's keys, with --sort.
  SortedRows* sorted();
  /// The writer, when rows are written.
  Writer* writer();
  /// Ends the writer.
  void Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/// The end of a run: the output flushed; then the death by a stop signal, or the error of a
/// failed write or plot, or ok.
Status Ended(OutputStream& stream, std::FILE* out, Plot* plot, Ending ending);

/// Runs the sweep through a pipeline; false when it is not one for the pipeline.
template <Program P>
bool Pipelined(const Sweep<P>& sweep, const RunState& run) {
  if (!PipelineFits(run)) return false;
  Pipeline<P> pipeline(sweep, run.grid, run.options.format, &run.stream, PipelineThreads(),
                       run.options.choice.get());
  pipeline.Run([&run](std::size_t count) {
    run.progress.AddShared(count);
    return !StopRequested();
  });
  pipeline.Finish();
  return true;
}

/// Keeps the rows of one point that meet the requirements of `filter` (if any).
class PointRows : public RowSink {
 public:
  /// Rows of every kind.
  PointRows() = default;
  /// Only the rows that meet the requirements.
  explicit PointRows(const RowFilter* filter) : filter_(filter) {
    if (filter_ != nullptr) failed_.resize(filter_->requirements().size());
  }
  /// Keeps a row.
  void Take(const Row& row) override {
    if (filter_ == nullptr || filter_->Keep(row, &failed_)) rows.push_back(row);
  }
  std::vector<Row> rows;  ///< the rows kept

 private:
  const RowFilter* filter_ = nullptr;
  std::vector<std::uint64_t> failed_;
};

/// Writes the rows in the sorted order, computing each point again for its rows (the same
/// rows: every point is a fresh run of its own inputs).
template <Program P>
void WriteSorted(const Sweep<P>& sweep, const RunState& run, SortedRows* sorted, Writer* writer) {
  sorted->Sort();
  run.progress.Restart(sorted->size(), "rows");
  Point<P> point;
  std::vector<std::size_t> index;
  PointRows cache(&run.filter);  // numbered as the kept rows were when their keys were taken
  bool cached = false;
  std::uint64_t at = 0;
  for (std::size_t i = 0; i < sorted->size() && !Stopping(run.stream); ++i) {
    const RowPlace place = sorted->at(i);
    if (!cached || place.point != at) {
      run.grid.IndexOf(place.point, &index);
      sweep.Compute(index, &point);
      cache.rows.clear();
      sweep.Render(point, cache);
      cached = true;
      at = place.point;
    }
    if (place.row < cache.rows.size()) writer->Write(cache.rows[place.row]);
    run.progress.Step();
  }
}

/// Computes the points in this thread, the rows to `sink` (with the sort's points counted).
template <Program P>
void ComputeInOrder(const Sweep<P>& sweep, const RunState& run, RowSink& sink, SortedRows* sorted) {
  Point<P> point;
  std::vector<std::size_t> index(sweep.shapes().size(), 0);
  std::uint64_t n = 0;
  do {
    if (sorted != nullptr) sorted->StartPoint(n++);
    sweep.Compute(index, &point);
    sweep.Render(point, sink);
    run.progress.Step();
  } while (!Stopping(run.stream) && run.grid.Next(&index));
}

/// The sweep in this thread; with --sort the rows are written after the last point (none
/// when a stop signal came before).
template <Program P>
Ending InOrder(const Sweep<P>& sweep, const RunState& run) {
  InOrderOutput output(run);
  try {
    ComputeInOrder(sweep, run, output.sink(), output.sorted());
  } catch (const std::bad_alloc&) {
    if (output.sorted() == nullptr) throw;
    return Ending::kSortOutOfMemory;
  }
  if (output.sorted() != nullptr && !StopRequested()) {
    WriteSorted(sweep, run, output.sorted(), output.writer());
  }
  output.Finish();
  return Ending::kDone;
}

/// Runs every point of `sweep` and writes the rows to `out`; CheckOutput must have passed.
/// Stops at the first write that fails; on a stop signal ends the output at a row's end,
/// flushes it and dies by the signal (stop_request.h).
template <Program P>
Status RunSweep(const Sweep<P>& sweep, const OutputOptions& options, std::FILE* out) {
  CatchStopSignals();
  const std::vector<AxisShape> axes = sweep.shapes();
  const Grid grid(SizesOf(axes));
  PlotFeed feed;
  if (!options.plot.empty()) {
    if (Status started = feed.Start(sweep.columns(), axes, PlotOptionsOf(options)); !started.ok()) {
      return started;
    }
  }
  RowFilter filter;
  if (Status parsed = RowFilter::Make(sweep.columns(), options.require, &filter); !parsed.ok()) {
    return parsed;
  }
  Tally tally{std::vector<std::uint64_t>(filter.requirements().size(), 0), 0};
  OutputStream stream(out);
  Ending ending = Ending::kDone;
  {
    Progress progress(grid.size(), options.progress);
    if (options.progress && IsTerminal(out)) stream.ShareTerminalWith(&progress);
    const RunState run{sweep.columns(), options, grid, stream, progress, feed, filter, tally};
    if (!Pipelined(sweep, run)) ending = InOrder(sweep, run);
    stream.ShareTerminalWith(nullptr);  // the last flush comes after the bar's end
  }  // the bar is cleared before anything more is said
  SayOnStderr(LeftOutLines(filter, tally.failed, tally.rows));
  return Ended(stream, out, feed.plot(), ending);
}

}  // namespace rfstage

#endif  // RFSTAGE_SWEEP_RUN_H_
