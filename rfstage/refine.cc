#include "rfstage/refine.h"

#include <algorithm>
#include <cmath>
#include <nlopt.hpp>
#include <stdexcept>

namespace rfstage {

namespace {

// What the optimiser minimises: the quantity (negated when it is to be the largest), and a
// large penalty where a point does not meet the requirements. Every point it is asked for
// is counted, and the best that met everything is kept.
struct Objective {
  const Worth* worth;
  bool smallest;
  Refined* result;
  double best;

  double operator()(const std::vector<double>& x) {
    ++result->evaluations;
    const std::optional<double> value = (*worth)(x);
    if (!value || !std::isfinite(*value)) return 1e300;
    const bool better = smallest ? *value < best : *value > best;
    if (better) {
      best = *value;
      result->better = true;
      result->x = x;
      result->value = *value;
    }
    return smallest ? *value : -*value;
  }
};

double Call(unsigned n, const double* x, double* gradient, void* data) {
  (void)gradient;  // a derivative-free method asks for none
  return (*static_cast<Objective*>(data))(std::vector<double>(x, x + n));
}

// The points per input of the local grid over the box: about 200 points in all.
int LocalPoints(std::size_t inputs) {
  switch (inputs) {
    case 1: return 33;
    case 2: return 15;
    case 3: return 7;
    default: return 3;
  }
}

// Every point of a local grid of `per` points per input over the box.
void LocalGrid(const RefineBox& box, int per, Objective* objective) {
  const std::size_t n = box.start.size();
  std::vector<int> at(n, 0);
  std::vector<double> x(n);
  for (;;) {
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = box.lower[i] + (box.upper[i] - box.lower[i]) * at[i] / (per - 1);
    }
    (*objective)(x);
    std::size_t i = 0;
    while (i < n && ++at[i] == per) at[i++] = 0;
    if (i == n) return;
  }
}

// The subplex search from `start` within the box, computing at most `budget` points.
void Subplex(const RefineBox& box, const std::vector<double>& start, int budget,
             Objective* objective) {
  const auto n = static_cast<unsigned>(start.size());
  nlopt::opt optimiser(nlopt::LN_SBPLX, n);
  optimiser.set_lower_bounds(box.lower);
  optimiser.set_upper_bounds(box.upper);
  optimiser.set_min_objective(Call, objective);
  optimiser.set_maxeval(budget);
  optimiser.set_xtol_rel(1e-7);  // about the resolution of a single
  std::vector<double> step(n);
  for (unsigned i = 0; i < n; ++i) step[i] = std::max((box.upper[i] - box.lower[i]) / 4.0, 1e-30);
  optimiser.set_initial_step(step);
  std::vector<double> x = start;
  double value = 0.0;
  try {
    optimiser.optimize(x, value);
  } catch (const std::runtime_error&) {
    // A stop of the optimiser (round-off, a limit) keeps the best point it computed.
  } catch (const std::invalid_argument&) {
    // A box the optimiser refuses (ends too close to tell apart): what was found stands.
  }
}

// The cell of the local grid around `x`, within the box.
RefineBox CellAround(const RefineBox& box, const std::vector<double>& x, int per) {
  RefineBox cell{box.lower, box.upper, x};
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double h = (box.upper[i] - box.lower[i]) / (per - 1);
    cell.lower[i] = std::max(box.lower[i], x[i] - h);
    cell.upper[i] = std::min(box.upper[i], x[i] + h);
  }
  return cell;
}

}  // namespace

int RefineBudget(std::size_t inputs) { return 40 + 40 * static_cast<int>(inputs); }

Refined Refine(const RefineBox& box, double start_value, bool smallest, const Worth& worth,
               int budget) {
  Refined result;
  bool room = false;  // a range of equal ends gives no room to search
  for (std::size_t i = 0; i < box.start.size(); ++i) room = room || box.lower[i] < box.upper[i];
  if (!room) return result;
  Objective objective{&worth, smallest, &result, start_value};
  // A local grid first: the mode is piecewise and the requirements cut the box, so a local
  // search alone may stop at a corner a denser grid would have passed.
  const int per = LocalPoints(box.start.size());
  LocalGrid(box, per, &objective);
  const std::vector<double> from = result.better ? result.x : box.start;
  Subplex(CellAround(box, from, per), from, budget, &objective);
  return result;
}

}  // namespace rfstage
