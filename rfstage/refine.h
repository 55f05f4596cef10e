// The refinement of a best point between the neighbouring points of its grid, over the
// inputs given as ranges: a local grid of the box (about 200 points), then a derivative-free
// bounded local optimiser (NLopt's subplex) from the best of them within its cell.
// The mode is piecewise (mwstage raises U0 by whole volts, warnings switch on), so the search
// only keeps what a computed point showed: the best value of a point that met every
// requirement.
#ifndef RFSTAGE_REFINE_H_
#define RFSTAGE_REFINE_H_

#include <functional>
#include <optional>
#include <vector>

namespace rfstage {

/// The box the refinement searches and where it starts.
struct RefineBox {
  std::vector<double> lower;  ///< the lower end of each input
  std::vector<double> upper;  ///< the upper end of each input
  std::vector<double> start;  ///< the grid point's values
};

/// A computed point's worth: its value of the quantity, or nothing when the point does not
/// meet every requirement (or is not valid).
using Worth = std::function<std::optional<double>(const std::vector<double>& x)>;

/// The result of a refinement.
struct Refined {
  bool better = false;    ///< whether a point better than the start was found
  std::vector<double> x;  ///< that point
  double value = 0.0;     ///< its value
  int evaluations = 0;    ///< the points computed
};

/// Searches the box for a point of larger worth than `start_value` (smaller when
/// `smallest`): the local grid, then at most `budget` points of the optimiser.
Refined Refine(const RefineBox& box, double start_value, bool smallest, const Worth& worth,
               int budget);

/// The points the optimiser computes at most for `inputs` inputs (after the local grid).
int RefineBudget(std::size_t inputs);

}  // namespace rfstage

#endif  // RFSTAGE_REFINE_H_
