// The quantities of the microwave stage, described once: the inputs of a calculation, the
// fields of a transistor record and the results of a calculation, each with its symbol, unit,
// meaning, the dialogue's label and an accessor. A tool that shows or sets them takes their
// names from here.
#ifndef MWSTAGE_QUANTITIES_H_
#define MWSTAGE_QUANTITIES_H_

#include <span>

#include "console/quantity.h"
#include "mwstage/core.h"

namespace mwstage {

/// The places of the inputs in InputQuantities().
enum InputIndex : std::size_t { kInputF, kInputP1, kInputU0, kInputU4, kInputCount };

/// The inputs a caller sets for one calculation: F, P1, U0 and U4, in the dialogue's order.
std::span<const kit::Quantity<StageInputs>> InputQuantities();

/// The 21 fields of a transistor record, in the order of the parameter set, with the range
/// each may take.
std::span<const kit::Quantity<TransistorParameters>> TransistorFields();

/// The results of a calculation: the supply used, the report's values and the stabilising
/// resistance; nothing where the calculation did not reach a value (a fault).
std::span<const kit::Quantity<StageOutcome>> ResultQuantities();

}  // namespace mwstage

#endif  // MWSTAGE_QUANTITIES_H_
