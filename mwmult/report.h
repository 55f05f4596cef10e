// The output report: the heading "Выходные данные" and seventeen labelled values.
#ifndef MWMULT_REPORT_H_
#define MWMULT_REPORT_H_

#include "mwmult/core.h"

namespace mwmult {

/// Shows the report of a computed mode (the seventeen reported quantities of `mode`).
void ShowReport(const ModeResults& mode);

}  // namespace mwmult

#endif  // MWMULT_REPORT_H_
