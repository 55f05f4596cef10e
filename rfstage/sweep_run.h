// Running a sweep: every point of the grid of inputs through a program's calculation, the
// rows out through a writer (or sorted first), a plot, a progress bar.
//
// A program is a small adapter with an `Inputs` type (what one calculation takes, with
// anything the rows show besides), an `Outcome` type, `Calculate` (inputs to outcome, one
// thread at a time), `Render` (a point to its rows, on any thread) and its `columns`. The
// sweep sets the inputs of each point from the axes bound to the options.
#ifndef RFSTAGE_SWEEP_RUN_H_
#define RFSTAGE_SWEEP_RUN_H_

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rfstage/progress.h"
#include "rfstage/row.h"
#include "rfstage/status.h"
#include "rfstage/sweep.h"
#include "rfstage/writers.h"

namespace rfstage {

/// Takes the rows of a point.
class RowSink {
 public:
  virtual ~RowSink() = default;
  /// Takes one row.
  virtual void Take(const Row& row) = 0;
};

/// A program the sweep can run (see the file's comment).
template <class P>
concept Program = std::default_initializable<typename P::Inputs> &&
    std::default_initializable<typename P::Outcome> &&
    requires(const P& program, typename P::Inputs& inputs, const typename P::Outcome& outcome,
             RowSink& sink) {
  { program.Calculate(inputs) } -> std::same_as<typename P::Outcome>;
  program.Render(std::as_const(inputs), outcome, sink);
  { program.columns() } -> std::convertible_to<const std::vector<Column>&>;
};

/// What the output needs to know of an input of the sweep.
struct AxisShape {
  std::string option;        ///< the option that gives it ("--freq"), for messages
  int column = -1;           ///< the column that shows its value, -1 for none
  std::size_t size = 1;      ///< number of values
  bool logarithmic = false;  ///< whether its values were spaced logarithmically
  float first = 0.0f;        ///< its first value (a logarithmic range is all of its sign)
};

/// An input of the sweep: its shape and how its i-th value goes into the inputs.
template <class Inputs>
struct Axis {
  AxisShape shape;                                  ///< option, column, size, spacing
  std::function<void(Inputs&, std::size_t)> apply;  ///< sets value i into the inputs
  bool applied_first = false;  ///< set before the others (it chooses the transistor)
};

/// A computed point: the inputs as the calculation took them and what it gave.
template <Program P>
struct Point {
  typename P::Inputs inputs;    ///< the inputs
  typename P::Outcome outcome;  ///< the outcome
};

/// A program over a grid of its inputs.
template <Program P>
class Sweep {
 public:
  /// The grid of `axes` (the last varies fastest) over `base`, the inputs no axis sets.
  Sweep(const P& program, typename P::Inputs base, std::vector<Axis<typename P::Inputs>> axes)
      : program_(program), base_(std::move(base)), axes_(std::move(axes)) {
    for (std::size_t i = 0; i < axes_.size(); ++i) order_.push_back(i);
    std::stable_partition(order_.begin(), order_.end(),
                          [this](std::size_t i) { return axes_[i].applied_first; });
  }
  /// The columns of every row.
  const std::vector<Column>& columns() const { return program_.columns(); }
  /// The inputs, in the order of the grid.
  std::vector<AxisShape> shapes() const {
    std::vector<AxisShape> shapes;
    for (const auto& axis : axes_) shapes.push_back(axis.shape);
    return shapes;
  }
  /// Computes the point with value index[i] of input i.
  void Compute(const std::vector<std::size_t>& index, Point<P>* point) const {
    point->inputs = base_;
    for (const std::size_t i : order_) axes_[i].apply(point->inputs, index[i]);
    point->outcome = program_.Calculate(point->inputs);
  }
  /// Hands the rows of a computed point to `sink`.
  void Render(const Point<P>& point, RowSink& sink) const {
    program_.Render(point.inputs, point.outcome, sink);
  }

 private:
  const P& program_;
  typename P::Inputs base_;
  std::vector<Axis<typename P::Inputs>> axes_;
  std::vector<std::size_t> order_;  // the axes in the order they are applied
};

/// What becomes of the rows.
struct OutputOptions {
  Format format = Format::kCsv;   ///< how the rows are written
  bool write_rows = true;         ///< false: only the plot
  std::string sort;               ///< quantity to order by ("-KP" rising); empty: as computed
  std::vector<std::string> plot;  ///< quantities to plot; empty: no plot
  std::string output;             ///< the plot's file; empty: the terminal
  bool progress = false;          ///< whether a progress bar may be drawn on stderr
};

/// Whether the options fit the sweep: an unknown quantity, a plot over more than one varying
/// input ... is a usage error ("--sort: ...").
Status CheckOutput(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
                   const OutputOptions& options);

/// "; did you mean NAME?" for a mistyped quantity, naming the nearest column or alias; empty
/// when no name is near.
std::string Suggestion(const std::vector<Column>& columns, const std::string& name);

/// The sizes of the axes, for the grid.
std::vector<std::size_t> SizesOf(const std::vector<AxisShape>& axes);

/// Whether a sweep of `points` rows goes through the threaded pipeline.
bool PipelinePays(const OutputOptions& options, std::uint64_t points);

/// Where the rows of a sweep written by the calculating thread go: the writer, the sort
/// buffer, the plot.
class RowOutput {
 public:
  /// An output of `columns` over `axes` as `options` ask, onto `out`.
  RowOutput(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
            const OutputOptions& options, std::FILE* out);
  ~RowOutput();
  /// Starts gnuplot when a plot is asked for.
  Status Start();
  /// The sink that takes every row.
  RowSink& sink();
  /// Writes the sorted rows, ends the writer and the plot, flushes the output.
  Status Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace rfstage

#include "rfstage/pipeline.h"

namespace rfstage {

/// Runs every point of `sweep` and writes the rows to `out`; CheckOutput must have passed.
template <Program P>
Status RunSweep(const Sweep<P>& sweep, const OutputOptions& options, std::FILE* out) {
  const std::vector<AxisShape> axes = sweep.shapes();
  const Grid grid(SizesOf(axes));
  std::vector<std::size_t> index(axes.size(), 0);
  if (PipelinePays(options, grid.size())) {
    return RunPipelined(sweep, grid, options, out);
  }
  RowOutput output(sweep.columns(), axes, options, out);
  if (Status started = output.Start(); !started.ok()) return started;
  {
    Progress progress(grid.size(), options.progress);
    Point<P> point;
    do {
      sweep.Compute(index, &point);
      sweep.Render(point, output.sink());
      progress.Step();
    } while (grid.Next(&index));
  }
  return output.Finish();
}

}  // namespace rfstage

#endif  // RFSTAGE_SWEEP_RUN_H_
