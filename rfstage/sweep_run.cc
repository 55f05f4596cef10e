#include "rfstage/sweep_run.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <thread>

#include "rfstage/plot.h"
#include "rfstage/plot_output.h"
#include "rfstage/progress.h"
#include "rfstage/stop_request.h"
#include "rfstage/suggest.h"
#include "rfstage/sweep.h"

namespace rfstage {

namespace {

struct SortKey {
  int column = -1;
  bool rising = false;
};

SortKey SortKeyOf(const std::vector<Column>& columns, const std::string& sort) {
  SortKey key;
  std::string name = sort;
  if (!name.empty() && name.front() == '-') {
    key.rising = true;
    name.erase(0, 1);
  } else if (!name.empty() && name.front() == '+') {
    name.erase(0, 1);
  }
  key.column = FindColumn(columns, name);
  return key;
}

// The one input that varies, or -1 when none does, -2 when several do.
int VaryingAxis(const std::vector<AxisShape>& axes) {
  int found = -1;
  for (std::size_t i = 0; i < axes.size(); ++i) {
    if (axes[i].size > 1) {
      if (found != -1) return -2;
      found = static_cast<int>(i);
    }
  }
  return found;
}

// A plot on a logarithmic scale draws only positive values: a range of negative ends is
// refused before anything is computed.
Status LogarithmicPlotProblem(const AxisShape& axis) {
  if (!axis.logarithmic || axis.first > 0.0f) return Status::Ok();
  return Status::Usage(axis.option +
                       ": a plot on a logarithmic scale needs a range of positive ends; give "
                       "a:b:n for a linear one");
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

// The column of the `valid` flag (validity.h), or -1.
int ValidColumn(const std::vector<Column>& columns) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == "valid" && columns[i].kind == ColumnKind::kFlag) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Hands each row to the writer, the sort's keys and the plot, as the options ask.
class Fanout : public RowSink {
 public:
  Fanout(const RunState& run, Writer* writer, SortedRows* sorted, int sort_column)
      : columns_(run.columns),
        writer_(writer),
        sorted_(sorted),
        sort_column_(sort_column),
        valid_column_(ValidColumn(run.columns)),
        feed_(run.feed),
        filter_(run.filter),
        tally_(run.tally),
        values_(run.feed.curves.size()) {}

  void Take(const Row& row) override {
    if (!filter_.empty()) {
      ++tally_.rows;
      if (!filter_.Keep(row, &tally_.failed)) return;
    }
    if (feed_.plot != nullptr) {
      const auto x = NumberIn(row[static_cast<std::size_t>(feed_.x_column)]);
      if (x) {
        for (std::size_t i = 0; i < feed_.curves.size(); ++i) {
          values_[i] = NumberIn(row[static_cast<std::size_t>(feed_.curves[i])]);
        }
        feed_.plot->Add(*x, values_, MarkOf(columns_, row));
      }
    }
    if (sorted_ != nullptr) {
      const bool* valid =
          valid_column_ < 0 ? nullptr : std::get_if<bool>(&row[static_cast<std::size_t>(valid_column_)]);
      sorted_->Add(row[static_cast<std::size_t>(sort_column_)], valid == nullptr || *valid);
    } else if (writer_ != nullptr) {
      writer_->Write(row);
    }
  }

 private:
  const std::vector<Column>& columns_;
  Writer* writer_;
  SortedRows* sorted_;
  int sort_column_;
  int valid_column_;  // the `valid` flag, -1 where the rows have none
  const PlotFeed& feed_;
  const RowFilter& filter_;
  Tally& tally_;
  std::vector<std::optional<float>> values_;
};

// The reason the plot does not fit the sweep; ok when it does.
Status CheckPlot(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
                 const OutputOptions& options) {
  for (const std::string& name : options.plot) {
    const int column = FindColumn(columns, name);
    if (column < 0) {
      return Status::Usage("--plot: no quantity \"" + name + "\" in the rows of this command" +
                           Suggestion(columns, name));
    }
    if (columns[static_cast<std::size_t>(column)].kind != ColumnKind::kNumber) {
      return Status::Usage("--plot: \"" + name + "\" is not a number");
    }
  }
  if (!options.output.empty() && options.plot.empty()) {
    return Status::Usage("--output: names the file of a plot; give --plot too");
  }
  if (options.plot.empty()) return Status::Ok();
  if (const std::string problem = PlotFileNameProblem(options.output); !problem.empty()) {
    return Status::Usage(problem);
  }
  if (!TerminalFor(options.output)) {
    return Status::Usage("--output: a plot file must end in .svg, .png or .pdf, not \"" +
                         options.output + "\"");
  }
  const int varying = VaryingAxis(axes);
  if (varying == -1)
    return Status::Usage("--plot: no input varies; give a range or a list for one input");
  if (varying == -2)
    return Status::Usage("--plot: more than one input varies; a plot sweeps one input");
  const AxisShape& axis = axes[static_cast<std::size_t>(varying)];
  if (axis.column < 0 ||
      columns[static_cast<std::size_t>(axis.column)].kind != ColumnKind::kNumber) {
    return Status::Usage("--plot: the input that varies (" + axis.option +
                         ") is not a number to plot over");
  }
  return LogarithmicPlotProblem(axis);
}

}  // namespace

std::string Suggestion(const std::vector<Column>& columns, const std::string& name) {
  std::vector<std::string> names;
  for (const Column& column : columns) {
    names.push_back(column.name);
    for (const std::string& alias : column.aliases) names.push_back(alias);
  }
  const std::string near = Nearest(name, names);
  return near.empty() ? "" : "; did you mean " + near + "?";
}

Status CheckOutput(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
                   const OutputOptions& options) {
  if (!options.sort.empty() && SortKeyOf(columns, options.sort).column < 0) {
    return Status::Usage("--sort: no quantity \"" + options.sort +
                         "\" in the rows of this command" + Suggestion(columns, options.sort));
  }
  if (Status plot = CheckPlot(columns, axes, options); !plot.ok()) return plot;
  RowFilter filter;
  if (Status parsed = RowFilter::Make(columns, options.require, &filter); !parsed.ok()) {
    return parsed;
  }
  if (Status best = CheckBest(columns, options); !best.ok()) return best;
  if (Grid(SizesOf(axes)).size() > 1'000'000'000'000ULL) {
    return Status::Usage("the grid of the inputs has more than 10^12 points");
  }
  return Status::Ok();
}

Status CheckBest(const std::vector<Column>& columns, const OutputOptions& options) {
  if (options.best.empty()) return Status::Ok();
  std::string name = options.best;
  if (name.front() == '-' || name.front() == '+') name.erase(0, 1);
  const int column = FindColumn(columns, name);
  if (column < 0) {
    return Status::Usage("--best: no quantity \"" + name + "\" in the rows of this command" +
                         Suggestion(columns, name));
  }
  const ColumnKind kind = columns[static_cast<std::size_t>(column)].kind;
  if (kind != ColumnKind::kNumber && kind != ColumnKind::kWhole) {
    return Status::Usage("--best: \"" + name + "\" is not a number");
  }
  if (FindColumn(columns, "valid") < 0) {
    return Status::Usage("--best: these rows have no validity; it is for a stage or a mode");
  }
  return Status::Ok();
}

std::vector<std::size_t> SizesOf(const std::vector<AxisShape>& axes) {
  std::vector<std::size_t> sizes;
  for (const AxisShape& axis : axes) sizes.push_back(axis.size);
  return sizes;
}

bool PipelineFits(const RunState& run) {
  // A long sweep turns its results into rows and text on other threads: writing a row's
  // numbers costs about as much as calculating them. This thread keeps to the calculations.
  constexpr std::uint64_t kPipelineFrom = 10'000;
  return run.options.write_rows && run.options.sort.empty() && !run.feed.plot &&
         run.filter.empty() &&
         run.grid.size() >= kPipelineFrom && std::thread::hardware_concurrency() >= 2;
}

bool Stopping(const OutputStream& stream) { return stream.failed() || StopRequested(); }

Status StartPlot(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
                 const OutputOptions& options, PlotFeed* feed) {
  const AxisShape& axis = axes[static_cast<std::size_t>(VaryingAxis(axes))];
  feed->x_column = axis.column;
  PlotRequest request;
  request.x_name = columns[static_cast<std::size_t>(axis.column)].name;
  request.x_logarithmic = axis.logarithmic;
  request.output = options.output;
  for (const std::string& name : options.plot) {
    const int column = FindColumn(columns, name);
    feed->curves.push_back(column);
    request.curves.push_back(columns[static_cast<std::size_t>(column)].name);
  }
  std::string error;
  feed->plot = Plot::Start(request, &error);
  if (!feed->plot) return Status::FileError(error);
  return Status::Ok();
}

struct InOrderOutput::State {
  std::unique_ptr<Writer> writer;
  std::optional<SortedRows> sorted;
  std::unique_ptr<Fanout> fanout;
};

InOrderOutput::InOrderOutput(const RunState& run) : state_(std::make_unique<State>()) {
  if (run.options.write_rows) {
    state_->writer = MakeWriter(run.options.format, run.columns, &run.stream);
  }
  const SortKey key = SortKeyOf(run.columns, run.options.sort);
  if (!run.options.sort.empty() && state_->writer) {
    state_->sorted.emplace(run.columns[static_cast<std::size_t>(key.column)].kind, key.rising);
  }
  state_->fanout = std::make_unique<Fanout>(run, state_->writer.get(), sorted(), key.column);
}

InOrderOutput::~InOrderOutput() = default;

RowSink& InOrderOutput::sink() { return *state_->fanout; }

SortedRows* InOrderOutput::sorted() { return state_->sorted ? &*state_->sorted : nullptr; }

Writer* InOrderOutput::writer() { return state_->writer.get(); }

void InOrderOutput::Finish() {
  if (state_->writer) state_->writer->Finish();
}

Status Ended(OutputStream& stream, std::FILE* out, Plot* plot, Ending ending) {
  if (ending == Ending::kSortOutOfMemory) {
    return Status::FileError("out of memory: --sort keeps " + std::to_string(kSortBytesPerRow) +
                             " bytes for each row (and the text of a text quantity)");
  }
  stream.Flush();
  if (const int signal = StopSignal()) DieBySignal(signal);
  if (stream.failed()) {
    return Status::FileError("cannot write the output" +
                             (stream.reason().empty() ? std::string() : ": " + stream.reason()));
  }
  std::string error;
  if (plot != nullptr && !plot->Finish(out, &error)) {
    // A plot that could not be written to `out` said so: no second line for the same.
    std::fflush(out);
    return Status::FileError(error);
  }
  return Status::Ok();
}

}  // namespace rfstage
