// The output report: the heading "Выходные данные" and seventeen labelled values.
#ifndef MWMULT_REPORT_H_
#define MWMULT_REPORT_H_

/// Shows the report of the computed mode.
void ShowReport();

#endif  // MWMULT_REPORT_H_
