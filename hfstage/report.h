// The results report of a stage calculation that passed all six limit checks.
#ifndef HFSTAGE_REPORT_H_
#define HFSTAGE_REPORT_H_

#include "hfstage/core.h"

namespace hfstage {

/// Prints the energy parameters and the reserves, pauses, then the collector and base
/// circuits and the closing line. A fault of a report value ends the program with the error
/// display at its line, before the line's label, after everything printed up to there.
void ResultsReport(const StageInputs& inputs, const StageOutcome& outcome);

/// Shows the error display of `fault` and ends the program.
[[noreturn]] void FaultDisplay(const Fault& fault);

}  // namespace hfstage

#endif  // HFSTAGE_REPORT_H_
