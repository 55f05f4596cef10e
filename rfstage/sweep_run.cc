#include "rfstage/sweep_run.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <thread>

#include "rfstage/pipeline.h"
#include "rfstage/plot.h"
#include "rfstage/plot_output.h"
#include "rfstage/progress.h"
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

// Orders rows by one column: numbers by value, texts by their bytes; empty cells always last.
bool Before(const Cell& a, const Cell& b, bool rising) {
  const bool a_empty = std::holds_alternative<std::monostate>(a);
  const bool b_empty = std::holds_alternative<std::monostate>(b);
  if (a_empty || b_empty) return !a_empty && b_empty;
  if (rising) return a < b;
  return b < a;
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
  Fanout(const std::vector<Column>& columns, Writer* writer, std::vector<Row>* buffer, Plot* plot,
         int x_column, std::vector<int> curves)
      : columns_(columns),
        writer_(writer),
        buffer_(buffer),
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
    if (buffer_ != nullptr) {
      buffer_->push_back(row);
    } else if (writer_ != nullptr) {
      writer_->Write(row);
    }
  }

 private:
  const std::vector<Column>& columns_;
  Writer* writer_;
  std::vector<Row>* buffer_;
  Plot* plot_;
  int x_column_;
  std::vector<int> curves_;
  std::vector<std::optional<float>> values_;
};

void ErrorLine(const std::string& text) { std::fprintf(stderr, "rfstage: %s\n", text.c_str()); }

// The status after the output is flushed: a write that failed is an error line.
Status Flushed(std::FILE* out) {
  if (std::fflush(out) != 0 || std::ferror(out)) {
    ErrorLine("cannot write the output");
    return Status::kFileError;
  }
  return Status::kOk;
}

// Memory for one result, aligned for any type.
class Result {
 public:
  explicit Result(std::size_t size) : bytes_(new std::byte[size == 0 ? 1 : size]) {}
  void* get() const { return bytes_.get(); }

 private:
  std::unique_ptr<std::byte[]> bytes_;
};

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
  std::vector<std::size_t> sizes;
  for (const Axis& axis : source.axes()) sizes.push_back(axis.size);
  const Grid grid(sizes);

  std::unique_ptr<Plot> plot;
  int x_column = -1;
  std::vector<int> curves;
  if (!options.plot.empty()) {
    const Axis& axis = source.axes()[static_cast<std::size_t>(VaryingAxis(source))];
    x_column = axis.column;
    PlotRequest request;
    request.x_name = source.columns()[static_cast<std::size_t>(x_column)].name;
    request.x_logarithmic = axis.logarithmic;
    request.output = options.output;
    for (const std::string& name : options.plot) {
      const int column = FindColumn(source.columns(), name);
      curves.push_back(column);
      request.curves.push_back(source.columns()[static_cast<std::size_t>(column)].name);
    }
    std::string error;
    plot = Plot::Start(request, &error);
    if (!plot) {
      ErrorLine(error);
      return Status::kFileError;
    }
  }

  const bool sorting = !options.sort.empty();
  // A long sweep turns its results into rows and text on other threads: writing a row's
  // numbers costs about as much as calculating them. This thread keeps to the calculations.
  constexpr std::uint64_t kPipelineFrom = 10'000;
  const unsigned cores = std::thread::hardware_concurrency();
  if (options.write_rows && !sorting && !plot && grid.size() >= kPipelineFrom && cores >= 2) {
    Pipeline pipeline(source, options.format, out, cores >= 4 ? 2 : 1);
    Progress progress(grid.size(), options.progress);
    std::vector<std::size_t> index(sizes.size(), 0);
    do {
      source.Compute(index, pipeline.Next());
      progress.Step();
    } while (grid.Next(&index));
    pipeline.Finish();
    return Flushed(out);
  }

  std::unique_ptr<Writer> writer;
  if (options.write_rows) writer = MakeWriter(options.format, source.columns(), out);
  std::vector<Row> buffer;
  Fanout fanout(source.columns(), writer.get(), sorting ? &buffer : nullptr, plot.get(), x_column,
                curves);
  {
    Progress progress(grid.size(), options.progress);
    const Result result(source.ResultSize());
    std::vector<std::size_t> index(sizes.size(), 0);
    do {
      source.Compute(index, result.get());
      source.Render(result.get(), fanout);
      progress.Step();
    } while (grid.Next(&index));
  }
  if (sorting && writer) {
    const SortKey key = SortKeyOf(source, options.sort);
    const auto column = static_cast<std::size_t>(key.column);
    std::stable_sort(buffer.begin(), buffer.end(), [&](const Row& a, const Row& b) {
      return Before(a[column], b[column], key.rising);
    });
    for (const Row& row : buffer) writer->Write(row);
  }
  if (writer) writer->Finish();
  if (plot) {
    std::string error;
    if (!plot->Finish(out, &error)) {
      // A plot that could not be written to `out` said so: no second line for the same.
      std::fflush(out);
      ErrorLine(error);
      return Status::kFileError;
    }
  }
  return Flushed(out);
}

void EmitPoint(PointSource& source, const std::vector<std::size_t>& index, RowSink& sink) {
  const Result result(source.ResultSize());
  source.Compute(index, result.get());
  source.Render(result.get(), sink);
}

}  // namespace rfstage
