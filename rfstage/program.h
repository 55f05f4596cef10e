// A program the sweep can run, and the sweep of its inputs.
//
// A program is a small adapter with an `Inputs` type (what one calculation takes, with
// anything the rows show besides), an `Outcome` type, `Calculate` (inputs to outcome) and
// `Render` (a point to its rows), both on any thread and on several at once (every point is
// a fresh run: the cores keep nothing between calls), and its `columns`. The sweep sets the
// inputs of each point from the axes bound to the options.
#ifndef RFSTAGE_PROGRAM_H_
#define RFSTAGE_PROGRAM_H_

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "rfstage/row.h"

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
  bool range = false;        ///< given as a range a:b:n (a best point is refined between)
};

/// An input of the sweep: its shape and how its i-th value goes into the inputs.
template <class Inputs>
struct Axis {
  AxisShape shape;                                  ///< option, column, size, spacing
  std::function<void(Inputs&, std::size_t)> apply;  ///< sets value i into the inputs
  bool applied_first = false;  ///< set before the others (it chooses the transistor)
  /// Value i of the input, for an input given as a range (empty otherwise).
  std::function<float(std::size_t)> value;
  /// Sets any value of the input, for an input given as a range (empty otherwise).
  std::function<void(Inputs&, double)> set;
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
  /// Computes the point with value index[i] of input i, except the inputs `moved` names
  /// (axis, value), which take those values instead.
  void ComputeMoved(const std::vector<std::size_t>& index,
                    const std::vector<std::pair<std::size_t, double>>& moved,
                    Point<P>* point) const {
    point->inputs = base_;
    for (const std::size_t i : order_) {
      const auto found =
          std::find_if(moved.begin(), moved.end(), [i](const auto& m) { return m.first == i; });
      if (found != moved.end()) {
        axes_[i].set(point->inputs, found->second);
      } else {
        axes_[i].apply(point->inputs, index[i]);
      }
    }
    point->outcome = program_.Calculate(point->inputs);
  }
  /// Input i of the grid.
  const Axis<typename P::Inputs>& axis(std::size_t i) const { return axes_[i]; }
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

}  // namespace rfstage

#endif  // RFSTAGE_PROGRAM_H_
