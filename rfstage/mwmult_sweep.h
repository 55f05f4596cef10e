// The mwmult program of the sweep: the multiplier mode at every point of a sweep of its
// nineteen values and the current amplitude, an adapter over the core and its table of
// quantities.
#ifndef RFSTAGE_MWMULT_SWEEP_H_
#define RFSTAGE_MWMULT_SWEEP_H_

#include <vector>

#include "mwmult/core.h"
#include "mwmult/quantities.h"
#include "rfstage/sweep_run.h"
#include "rfstage/validity.h"

namespace rfstage {

/// The multiplier calculation: a row per point.
class MwmultModes {
 public:
  using Inputs = mwmult::ScriptedInputs;  ///< the parameter set and the typed amplitude
  using Outcome = mwmult::Outcome;        ///< what the core gives

  /// The columns of the nineteen values, the typed amplitude, the stop and the report.
  MwmultModes();
  /// The columns of the rows.
  const std::vector<Column>& columns() const { return columns_; }
  /// The column of input `i` (mwmult::InputQuantities()).
  static int InputColumn(std::size_t i) { return static_cast<int>(i); }
  /// As the dialogue: the computed amplitude first; the typed one only where the dialogue
  /// would ask for a smaller amplitude (else the typed one is dropped from the inputs).
  Outcome Calculate(Inputs& inputs) const;
  /// The row of one point.
  void Render(const Inputs& inputs, const Outcome& outcome, RowSink& sink) const;

 private:
  std::vector<Column> columns_;
  Validity validity_;
};

}  // namespace rfstage

#endif  // RFSTAGE_MWMULT_SWEEP_H_
