// The results report of either stage calculation, with its pause in the middle.
#ifndef MWSTAGE_REPORT_H_
#define MWSTAGE_REPORT_H_

/// Prints the energy balance, the reserves, the pause, the collector and base circuits.
void ResultsReport();

#endif  // MWSTAGE_REPORT_H_
