// The run state of the multiplier calculator's dialogue: the parameter set read from the file,
// where it was found, and the screen's state around the pauses.
#ifndef MWMULT_RUN_STATE_H_
#define MWMULT_RUN_STATE_H_

#include <string>

#include "mwmult/parameter_set.h"

namespace mwmult {

/// Everything the dialogue keeps during its one run (the calculation keeps nothing).
struct RunState {
  ParameterSet parameters;   ///< the values read from the parameter file
  std::string file_name;     ///< the name of the parameter file as found in the directory
  bool after_pause = false;  ///< the next line shown is preceded by an empty line
};

/// The one run state of the program.
RunState& Run();

}  // namespace mwmult

#endif  // MWMULT_RUN_STATE_H_
