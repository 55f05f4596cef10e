// The results report of a stage calculation that passed all six limit checks.
#ifndef HFSTAGE_REPORT_H_
#define HFSTAGE_REPORT_H_

/// Prints the energy parameters and the reserves, pauses, then the collector and base
/// circuits and the closing line.
void ResultsReport();

#endif  // HFSTAGE_REPORT_H_
