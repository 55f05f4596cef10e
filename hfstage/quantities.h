// The quantities of the HF stage, described once: the inputs of a calculation, the
// fields of a transistor record and the results of a calculation, each with its symbol, unit,
// meaning, the dialogue's label and an accessor. A tool that shows or sets them takes their
// names from here.
#ifndef HFSTAGE_QUANTITIES_H_
#define HFSTAGE_QUANTITIES_H_

#include <span>

#include "console/quantity.h"
#include "hfstage/core.h"

namespace hfstage {

/// The places of the inputs in InputQuantities().
enum InputIndex : std::size_t { kInputF, kInputP1, kInputT, kInputE, kInputC, kInputCount };

/// The inputs a caller sets for one calculation: F, P1, T, E and C, in the dialogue's order.
std::span<const kit::Quantity<StageInputs>> InputQuantities();

/// The 20 fields of a transistor record, in the order of a catalogue record, with the range
/// each may take.
std::span<const kit::Quantity<TransistorValues>> TransistorFields();

/// The results of a calculation: the report's values; nothing where the calculation did not
/// reach a value (a failed limit check, a fault).
std::span<const kit::Quantity<StageOutcome>> ResultQuantities();

}  // namespace hfstage

#endif  // HFSTAGE_QUANTITIES_H_
