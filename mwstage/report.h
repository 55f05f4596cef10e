// The screen of a calculation's outcome: its warnings, then the results report with its pause
// in the middle, and a fault's error display at the point of the screen where it belongs.
#ifndef MWSTAGE_REPORT_H_
#define MWSTAGE_REPORT_H_

#include "mwstage/core.h"

namespace mwstage {

/// Prints the warnings in their order (RST after its label, the line left open); ends the
/// program with the error display if the outcome's fault belongs among them.
void PrintWarnings(const StageOutcome& outcome);

/// Prints the energy balance, the reserves, the pause, the collector and base circuits; a
/// fault of a report line ends the program with the error display right after its label.
void ResultsReport(const StageOutcome& outcome);

}  // namespace mwstage

#endif  // MWSTAGE_REPORT_H_
