// The quantities of the multiplier, described once: the nineteen values of the parameter set
// and the amplitude typed where the program asks for a smaller one (the inputs), and the
// seventeen quantities of the report (the results), each with its symbol, unit, meaning, the
// dialogue's label and an accessor. A tool that shows or sets them takes their names from here.
#ifndef MWMULT_QUANTITIES_H_
#define MWMULT_QUANTITIES_H_

#include <optional>
#include <span>

#include "console/quantity.h"
#include "mwmult/core.h"

namespace mwmult {

/// A calculation as a scripted dialogue runs it: the parameter set, and the amplitude typed
/// where the program asks for a smaller one (nothing when none is typed or none was asked for).
struct ScriptedInputs {
  ParameterSet parameters;  ///< the nineteen values
  std::optional<float> amplitude;  ///< IN typed after "ЗАДАЙТЕ МЕНЬШУЮ АМПЛИТУДУ", A
};

/// The number of values of the parameter set: the place of the typed amplitude among the
/// inputs.
inline constexpr std::size_t kSetValues = 19;

/// The nineteen values in the file's order, then the typed amplitude (IN_typed).
std::span<const kit::Quantity<ScriptedInputs>> InputQuantities();

/// The seventeen quantities of the report, in its order; nothing where the calculation ended
/// before a quantity's step (a refusal, a stop, an error).
std::span<const kit::Quantity<Outcome>> ResultQuantities();

/// What a stop says besides its text: at the amplitude stop, the smallest amplitude the load
/// check takes (IN_min, SmallestTakenAmplitude), so that a run with that amplitude goes on;
/// nothing at any other end.
std::span<const kit::Quantity<Outcome>> StopQuantities();

}  // namespace mwmult

#endif  // MWMULT_QUANTITIES_H_
