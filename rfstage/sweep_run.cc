#include "rfstage/sweep_run.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "rfstage/error_line.h"
#include "rfstage/output_stream.h"
#include "rfstage/pipeline.h"
#include "rfstage/plot.h"
#include "rfstage/plot_output.h"
#include "rfstage/progress.h"
#include "rfstage/sorted_rows.h"
#include "rfstage/stop_request.h"
#include "rfstage/sweep.h"

namespace rfstage {

namespace {

struct SortKey {
  int column = -1;
  bool rising = false;
};

SortKey SortKeyOf(const PointSource& source, const std::string& sort) {
  SortKey key;
  std::string name = sort;
  if (!name.empty() && name.front() == '-') {
    key.rising = true;
    name.erase(0, 1);
  } else if (!name.empty() && name.front() == '+') {
    name.erase(0, 1);
  }
  key.column = FindColumn(source.columns(), name);
  return key;
}

// The one input that varies, or -1 when none does, -2 when several do.
int VaryingAxis(const PointSource& source) {
  int found = -1;
  for (std::size_t i = 0; i < source.axes().size(); ++i) {
    if (source.axes()[i].size > 1) {
      if (found != -1) return -2;
      found = static_cast<int>(i);
    }
  }
  return found;
}

// A plot on a logarithmic scale draws only positive values: a range of negative ends is
// refused before anything is computed.
std::string LogarithmicPlotProblem(const Axis& axis) {
  if (!axis.logarithmic || axis.first > 0.0f) return {};
  return axis.option +
         ": a plot on a logarithmic scale needs a range of positive ends; give a:b:n for a "
         "linear one";
}

Mark MarkOf(const std::vector<Column>& columns, const Row& row) {
  Mark mark = Mark::kNone;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string& name = columns[i].name;
    const bool empty =
        std::holds_alternative<std::monostate>(row[i]) ||
        (std::holds_alternative<std::string>(row[i]) && std::get<std::string>(row[i]).empty());
    if (empty) continue;
    if (name == "error") return Mark::kFault;
    if (name == "warnings" || name == "check" || name == "stop") mark = Mark::kWarning;
  }
  return mark;
}

std::optional<float> NumberIn(const Cell& cell) {
  if (const float* x = std::get_if<float>(&cell)) return *x;
  if (const std::int64_t* n = std::get_if<std::int64_t>(&cell)) return static_cast<float>(*n);
  return {};
}

// Hands each row to the writer, the sort buffer and the plot, as the options ask.
class Fanout : public RowSink {
 public:
  Fanout(const std::vector<Column>& columns, Writer* writer, SortedRows* sorted, int sort_column,
         Plot* plot, int x_column, std::vector<int> curves)
      : columns_(columns),
        writer_(writer),
        sorted_(sorted),
        sort_column_(sort_column),
        plot_(plot),
        x_column_(x_column),
        curves_(std::move(curves)),
        values_(curves_.size()) {}

  void Take(const Row& row) override {
    if (plot_ != nullptr) {
      const auto x = NumberIn(row[static_cast<std::size_t>(x_column_)]);
      if (x) {
        for (std::size_t i = 0; i < curves_.size(); ++i) {
          values_[i] = NumberIn(row[static_cast<std::size_t>(curves_[i])]);
        }
        plot_->Add(*x, values_, MarkOf(columns_, row));
      }
    }
    if (sorted_ != nullptr) {
      sorted_->Add(row[static_cast<std::size_t>(sort_column_)]);
    } else if (writer_ != nullptr) {
      writer_->Write(row);
    }
  }

 private:
  const std::vector<Column>& columns_;
  Writer* writer_;
  SortedRows* sorted_;
  int sort_column_;
  Plot* plot_;
  int x_column_;
  std::vector<int> curves_;
  std::vector<std::optional<float>> values_;
};

// Memory for one result, aligned for any type.
class Result {
 public:
  explicit Result(std::size_t size) : bytes_(new std::byte[size == 0 ? 1 : size]) {}
  void* get() const { return bytes_.get(); }

 private:
  std::unique_ptr<std::byte[]> bytes_;
};

std::vector<std::size_t> SizesOf(const PointSource& source) {
  std::vector<std::size_t> sizes;
  for (const Axis& axis : source.axes()) sizes.push_back(axis.size);
  return sizes;
}

// The plot a sweep feeds, and the columns it takes from the rows.
struct PlotFeed {
  std::unique_ptr<Plot> plot;
  int x_column = -1;
  std::vector<int> curves;
};

Status StartPlot(const PointSource& source, const OutputOptions& options, PlotFeed* feed) {
  const Axis& axis = source.axes()[static_cast<std::size_t>(VaryingAxis(source))];
  feed->x_column = axis.column;
  PlotRequest request;
  request.x_name = source.columns()[static_cast<std::size_t>(feed->x_column)].name;
  request.x_logarithmic = axis.logarithmic;
  request.output = options.output;
  for (const std::string& name : options.plot) {
    const int column = FindColumn(source.columns(), name);
    feed->curves.push_back(column);
    request.curves.push_back(source.columns()[static_cast<std::size_t>(column)].name);
  }
  std::string error;
  feed->plot = Plot::Start(request, &error);
  if (!feed->plot) {
    ErrorLine(error);
    return Status::kFileError;
  }
  return Status::kOk;
}

// Everything one run of a sweep works with.
struct Run {
  PointSource& source;
  const OutputOptions& options;
  const Grid& grid;
  OutputStream& stream;
  Progress& progress;
  PlotFeed& feed;
};

// How the points of a run ended, besides a failed write or a stop signal.
enum class Ending {
  kDone,             // the points were computed (all, or up to a stop)
  kSortOutOfMemory,  // the keys of --sort did not fit in memory
};

// Whether the sweep stops after this point: a write failed, or a stop signal came.
bool Stopping(const OutputStream& stream) { return stream.failed() || StopRequested(); }

// A long sweep turns its results into rows and text on other threads: writing a row's
// numbers costs about as much as calculating them. This thread keeps to the calculations.
// False when the sweep is not one for the pipeline, or no thread could be started.
bool Pipelined(const Run& run) {
  constexpr std::uint64_t kPipelineFrom = 10'000;
  const unsigned cores = std::thread::hardware_concurrency();
  if (!run.options.write_rows || !run.options.sort.empty() || run.feed.plot ||
      run.grid.size() < kPipelineFrom || cores < 2) {
    return false;
  }
  std::unique_ptr<Pipeline> pipeline;
  try {
    pipeline =
        std::make_unique<Pipeline>(run.source, run.options.format, &run.stream, cores >= 4 ? 2 : 1);
  } catch (const std::system_error&) {
    return false;  // no thread to spare: this one writes the rows
  }
  std::vector<std::size_t> index(run.source.axes().size(), 0);
  do {
    run.source.Compute(index, pipeline->Next());
    run.progress.Step();
  } while (!pipeline->Stopped() && !StopRequested() && run.grid.Next(&index));
  pipeline->Finish();
  return true;
}

// Keeps the rows of one point.
class PointRows : public RowSink {
 public:
  void Take(const Row& row) override { rows.push_back(row); }
  std::vector<Row> rows;
};

// Writes the rows in the sorted order, computing each point again for its rows.
void WriteSorted(const Run& run, SortedRows* sorted, Writer* writer) {
  sorted->Sort();
  run.progress.Restart(sorted->size(), "rows");
  const Result result(run.source.ResultSize());
  std::vector<std::size_t> index;
  PointRows cache;
  bool cached = false;
  std::uint64_t point = 0;
  for (std::size_t i = 0; i < sorted->size() && !Stopping(run.stream); ++i) {
    const RowPlace place = sorted->at(i);
    if (!cached || place.point != point) {
      run.grid.IndexOf(place.point, &index);
      run.source.Compute(index, result.get());
      cache.rows.clear();
      run.source.Render(result.get(), cache);
      cached = true;
      point = place.point;
    }
    if (place.row < cache.rows.size()) writer->Write(cache.rows[place.row]);
    run.progress.Step();
  }
}

// Computes the points in this thread, the rows to the writer, the plot, or the sort's keys.
void ComputeInOrder(const Run& run, Writer* writer, SortedRows* sorted, int sort_column) {
  Fanout fanout(run.source.columns(), writer, sorted, sort_column, run.feed.plot.get(),
                run.feed.x_column, run.feed.curves);
  const Result result(run.source.ResultSize());
  std::vector<std::size_t> index(run.source.axes().size(), 0);
  std::uint64_t point = 0;
  do {
    if (sorted != nullptr) sorted->StartPoint(point++);
    run.source.Compute(index, result.get());
    run.source.Render(result.get(), fanout);
    run.progress.Step();
  } while (!Stopping(run.stream) && run.grid.Next(&index));
}

// The sweep in this thread; with --sort the rows are written after the last point (none
// when a stop signal came before).
Ending InOrder(const Run& run) {
  std::unique_ptr<Writer> writer;
  if (run.options.write_rows) {
    writer = MakeWriter(run.options.format, run.source.columns(), &run.stream);
  }
  std::optional<SortedRows> sorted;
  const SortKey key = SortKeyOf(run.source, run.options.sort);
  if (!run.options.sort.empty() && writer) {
    sorted.emplace(run.source.columns()[static_cast<std::size_t>(key.column)].kind, key.rising);
  }
  try {
    ComputeInOrder(run, writer.get(), sorted ? &*sorted : nullptr, key.column);
  } catch (const std::bad_alloc&) {
    if (!sorted) throw;
    return Ending::kSortOutOfMemory;
  }
  if (sorted && !StopRequested()) WriteSorted(run, &*sorted, writer.get());
  if (writer) writer->Finish();
  return Ending::kDone;
}

// The end of a run: the output flushed; then the death by a stop signal, or the error line
// of a failed write or plot, or the status.
Status Ended(OutputStream& stream, std::FILE* out, Plot* plot, Ending ending) {
  if (ending == Ending::kSortOutOfMemory) {
    ErrorLine("out of memory: --sort keeps " + std::to_string(kSortBytesPerRow) +
              " bytes for each row (and the text of a text quantity)");
    return Status::kFileError;
  }
  stream.Flush();
  if (const int signal = StopSignal()) DieBySignal(signal);
  if (stream.failed()) {
    ErrorLine("cannot write the output" +
              (stream.reason().empty() ? std::string() : ": " + stream.reason()));
    return Status::kFileError;
  }
  std::string error;
  if (plot != nullptr && !plot->Finish(out, &error)) {
    // A plot that could not be written to `out` said so: no second line for the same.
    std::fflush(out);
    ErrorLine(error);
    return Status::kFileError;
  }
  return Status::kOk;
}

}  // namespace

std::string CheckOutput(const PointSource& source, const OutputOptions& options) {
  if (!options.sort.empty() && SortKeyOf(source, options.sort).column < 0) {
    return "--sort: no quantity \"" + options.sort + "\" in the rows of this command";
  }
  for (const std::string& name : options.plot) {
    const int column = FindColumn(source.columns(), name);
    if (column < 0) return "--plot: no quantity \"" + name + "\" in the rows of this command";
    if (source.columns()[static_cast<std::size_t>(column)].kind != ColumnKind::kNumber) {
      return "--plot: \"" + name + "\" is not a number";
    }
  }
  if (!options.output.empty() && options.plot.empty()) {
    return "--output: names the file of a plot; give --plot too";
  }
  if (!options.plot.empty()) {
    if (const std::string problem = PlotFileNameProblem(options.output); !problem.empty()) {
      return problem;
    }
    if (!TerminalFor(options.output)) {
      return "--output: a plot file must end in .svg, .png or .pdf, not \"" + options.output + "\"";
    }
    const int axis = VaryingAxis(source);
    if (axis == -1) return "--plot: no input varies; give a range or a list for one input";
    if (axis == -2) return "--plot: more than one input varies; a plot sweeps one input";
    if (source.axes()[static_cast<std::size_t>(axis)].column < 0 ||
        source.columns()[static_cast<std::size_t>(
                             source.axes()[static_cast<std::size_t>(axis)].column)]
                .kind != ColumnKind::kNumber) {
      return "--plot: the input that varies (" +
             source.axes()[static_cast<std::size_t>(axis)].option +
             ") is not a number to plot over";
    }
    if (const std::string problem =
            LogarithmicPlotProblem(source.axes()[static_cast<std::size_t>(axis)]);
        !problem.empty()) {
      return problem;
    }
  }
  std::vector<std::size_t> sizes;
  for (const Axis& axis : source.axes()) sizes.push_back(axis.size);
  if (Grid(sizes).size() > 1'000'000'000'000ULL) {
    return "the grid of the inputs has more than 10^12 points";
  }
  return {};
}

Status RunSweep(PointSource& source, const OutputOptions& options, std::FILE* out) {
  CatchStopSignals();
  const Grid grid(SizesOf(source));
  PlotFeed feed;
  if (!options.plot.empty()) {
    const Status started = StartPlot(source, options, &feed);
    if (started != Status::kOk) return started;
  }
  OutputStream stream(out);
  Ending ending = Ending::kDone;
  {
    Progress progress(grid.size(), options.progress);
    if (options.progress && IsTerminal(out)) stream.ShareTerminalWith(&progress);
    const Run run{source, options, grid, stream, progress, feed};
    if (!Pipelined(run)) ending = InOrder(run);
  }  // the bar is cleared before anything more is said
  return Ended(stream, out, feed.plot.get(), ending);
}

void EmitPoint(PointSource& source, const std::vector<std::size_t>& index, RowSink& sink) {
  const Result result(source.ResultSize());
  source.Compute(index, result.get());
  source.Render(result.get(), sink);
}

}  // namespace rfstage
