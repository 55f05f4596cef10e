// The end of the program after the calculation: the report, or the stop, the error report
// or the fatal error display that the core's outcome calls for.
#ifndef MWMULT_OUTCOME_SCREEN_H_
#define MWMULT_OUTCOME_SCREEN_H_

#include "mwmult/core.h"
#include "mwmult/parameter_set.h"

namespace mwmult {

/// Shows what `outcome` (of the calculation of `parameters`) calls for and ends the program:
/// a report (status 0), a stop message (status 0), a refusal or mathematical error on stderr
/// (status 1), or the kit's fatal error display of an arithmetic fault (status 255).
[[noreturn]] void EndWithOutcome(const Outcome& outcome, const ParameterSet& parameters);

}  // namespace mwmult

#endif  // MWMULT_OUTCOME_SCREEN_H_
