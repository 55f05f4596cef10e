// The mwmult command: the multiplier mode at every point of a sweep of its nineteen values
// and the current amplitude.
#ifndef RFSTAGE_MWMULT_SWEEP_H_
#define RFSTAGE_MWMULT_SWEEP_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mwmult/core.h"
#include "rfstage/sweep.h"
#include "rfstage/sweep_run.h"

namespace rfstage {

/// The number of named values of the parameter set.
inline constexpr int kMwmultValues = 19;

/// The position (0 to 18, in the file's order) of a value's name, letters compared without
/// case; -1 for no such name.
int MwmultValueIndex(const std::string& name);

/// One swept or set value: which of the nineteen, or the amplitude (index kMwmultValues).
struct MwmultAxis {
  int value = 0;        ///< 0 to 18 in the file's order; kMwmultValues for IN
  Values values{0.0f};  ///< what it takes
  std::string option;   ///< "--set PN" or "--amplitude", for messages
};

/// The inputs: the file's parameter set and the values that replace its values.
struct MwmultInputs {
  mwmult::ParameterSet base;     ///< from the file (all zero without one)
  std::vector<MwmultAxis> axes;  ///< in the order given (the last varies fastest)
};

/// The multiplier calculation at every point, one row each.
std::unique_ptr<PointSource> MwmultModes(MwmultInputs inputs);

}  // namespace rfstage

#endif  // RFSTAGE_MWMULT_SWEEP_H_
