#include "rfstage/refine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <nlopt.hpp>

namespace rfstage {

namespace {

// What the optimiser minimises: the quantity (negated when it is to be the largest), and a
// large penalty where a point does not meet the requirements.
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

}  // namespace

int RefineBudget(std::size_t inputs) { return 40 + 40 * static_cast<int>(inputs); }

Refined Refine(const RefineBox& box, double start_value, bool smallest, const Worth& worth,
               int budget) {
  Refined result;
  const auto n = static_cast<unsigned>(box.start.size());
  if (n == 0) return result;
  Objective objective{&worth, smallest, &result, start_value};
  nlopt::opt optimiser(nlopt::LN_SBPLX, n);
  optimiser.set_lower_bounds(box.lower);
  optimiser.set_upper_bounds(box.upper);
  optimiser.set_min_objective(Call, &objective);
  optimiser.set_maxeval(budget);
  optimiser.set_xtol_rel(1e-7);  // about the resolution of a single
  std::vector<double> step(n);
  for (unsigned i = 0; i < n; ++i) {
    step[i] = std::max((box.upper[i] - box.lower[i]) / 4.0, 1e-30);
  }
  optimiser.set_initial_step(step);
  std::vector<double> x = box.start;
  double value = 0.0;
  try {
    optimiser.optimize(x, value);
  } catch (const std::runtime_error&) {
    // A stop of the optimiser (round-off, a limit) keeps the best point it computed.
  } catch (const std::invalid_argument&) {
    // A box the optimiser refuses (ends too close to tell apart): the grid point stands.
  }
  return result;
}

}  // namespace rfstage
