/*
 * Checks the output options of a sweep, routes its rows and settles how it ends. CheckOutput looks
 * at the options against the columns and the grid's size before rows are made. InOrderOutput then
 * builds the writer, the optional sort keys and a Fanout, the sink that filters each row and
 * passes it on to them and to the plot's feed. Ended flushes the stream and turns a stop signal, a
 * write failure or a plot failure into the program's outcome. PipelineFits tells whether a sweep
 * is plain and long enough for the threaded way instead.
 */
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

// A column of -1 means that no column has the name; the order is falling unless rising is set.
struct SortKey {
  int column = -1;
  bool rising = false;
};

// A leading '-' asks for rising order, while '+' or no sign leaves it falling. The sign is removed
// before the lookup.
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

// The column of the `valid` flag (validity.h), or -1.
int ValidColumn(const std::vector<Column>& columns) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == "valid" && columns[i].kind == ColumnKind::kFlag) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Hands each row that meets the requirements to the writer, the sort's keys and the plot, as
// the options ask.
class Fanout : public RowSink {
 public:
  // The feed, filter and tally are held by reference and the writer and sort keys as plain
  // pointers, so all of them must outlive this object.
  Fanout(const RunState& run, Writer* writer, SortedRows* sorted, int sort_column)
      : writer_(writer),
        sorted_(sorted),
        sort_column_(sort_column),
        valid_column_(ValidColumn(run.columns)),
        feed_(run.feed),
        filter_(run.filter),
        tally_(run.tally) {}

  void Take(const Row& row) override {
    // The tally counts rows only when there is a requirement. A row that fails is counted but
    // reaches neither the plot, the sort nor the writer.
    if (!filter_.empty()) {
      ++tally_.rows;
      if (!filter_.Keep(row, &tally_.failed)) return;
    }
    if (feed_) feed_.Add(row);
    if (sorted_ != nullptr) {
      // A row counts as valid when there is no such column or its cell holds no bool.
      const bool* valid = valid_column_ < 0
                              ? nullptr
                              : std::get_if<bool>(&row[static_cast<std::size_t>(valid_column_)]);
      // Just the sort key and the validity are handed over here, and the writer is passed by: with
      // a sort, the row itself is not written at this point.
      sorted_->Add(row[static_cast<std::size_t>(sort_column_)], valid == nullptr || *valid);
    } else if (writer_ != nullptr) {
      writer_->Write(row);
    }
  }

 private:
  Writer* writer_;
  SortedRows* sorted_;
  int sort_column_;
  int valid_column_;  // the `valid` flag, -1 where the rows have none
  PlotFeed& feed_;
  const RowFilter& filter_;
  Tally& tally_;
};

}  // namespace

// Aliases are candidates as well as names. The result is empty when nothing is near, so callers
// append it without a test.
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
  if (Status plot = CheckPlot(columns, axes, PlotOptionsOf(options)); !plot.ok()) return plot;
  // This filter is built for its status alone and then dropped.
  RowFilter filter;
  if (Status parsed = RowFilter::Make(columns, options.require, &filter); !parsed.ok()) {
    return parsed;
  }
  if (Status best = CheckBest(columns, options); !best.ok()) return best;
  // Grid's size saturates instead of wrapping, so a product too large for 64 bits is still refused
  // here.
  if (Grid(SizesOf(axes)).size() > 1'000'000'000'000ULL) {
    return Status::Usage("the grid of the inputs has more than 10^12 points");
  }
  return Status::Ok();
}

// The emptiness test comes first because name.front() needs at least one character. After the sign
// is removed the quantity must exist and be numeric, and the rows must have a "valid" column.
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
  // A long sweep is computed and turned into text on every processor, in batches of points;
  // a short one is not worth the threads.
  constexpr std::uint64_t kPipelineFrom = 10'000;
  // Sorting, plotting and filtering all take place in Fanout, so a sweep that needs one of them
  // does not qualify, nor does one without rows to write or with fewer than two threads.
  return run.options.write_rows && run.options.sort.empty() && !run.feed && run.filter.empty() &&
         run.grid.size() >= kPipelineFrom && PipelineThreads() >= 2;
}

bool Stopping(const OutputStream& stream) { return stream.failed() || StopRequested(); }

PlotOptions PlotOptionsOf(const OutputOptions& options) {
  return {options.plot, options.output, options.map, options.program};
}

// The fanout points at the writer and the sorted rows; declared last, it is destroyed before them.
struct InOrderOutput::State {
  std::unique_ptr<Writer> writer;
  std::optional<SortedRows> sorted;
  std::unique_ptr<Fanout> fanout;
};

// The sort option must have passed CheckOutput, since the key's column is used as an index
// unchecked. The sort keys are set up before the Fanout, which takes their address, and they exist
// only when rows are written.
InOrderOutput::InOrderOutput(const RunState& run) : state_(std::make_unique<State>()) {
  if (run.options.write_rows) {
    state_->writer =
        MakeWriter(run.options.format, run.columns, &run.stream, run.options.choice.get());
  }
  const SortKey key = SortKeyOf(run.columns, run.options.sort);
  if (!run.options.sort.empty() && state_->writer) {
    state_->sorted.emplace(run.columns[static_cast<std::size_t>(key.column)].kind, key.rising);
  }
  state_->fanout = std::make_unique<Fanout>(run, state_->writer.get(), sorted(), key.column);
}

// Defined here, where State is complete, as the unique_ptr needs that to delete it.
InOrderOutput::~InOrderOutput() = default;

RowSink& InOrderOutput::sink() { return *state_->fanout; }

SortedRows* InOrderOutput::sorted() { return state_->sorted ? &*state_->sorted : nullptr; }

Writer* InOrderOutput::writer() { return state_->writer.get(); }

void InOrderOutput::Finish() {
  if (state_->writer) state_->writer->Finish();
}

// The order of the checks decides which outcome wins: running out of memory for the sort returns
// before the flush, and the plot is finished only when no signal came and the stream is sound.
Status Ended(OutputStream& stream, std::FILE* out, Plot* plot, Ending ending) {
  if (ending == Ending::kSortOutOfMemory) {
    return Status::FileError("out of memory: --sort keeps " + std::to_string(kSortBytesPerRow) +
                             " bytes for each row (and the text of a text quantity)");
  }
  stream.Flush();
  // This must follow the flush, because DieBySignal does not return and buffered rows would be
  // lost.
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
