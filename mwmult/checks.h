// The checks of the core that come before the calculation: the values the formulas cannot
// take, and the suitability of the transistor for the frequency.
#ifndef MWMULT_CHECKS_H_
#define MWMULT_CHECKS_H_

#include <optional>

#include "mwmult/calculation.h"
#include "mwmult/core.h"

namespace mwmult {

/// The first value of the calculation's parameter set that the formulas cannot take: N
/// outside 1..3, then a zero H, C1, C2, SG, U0, FV or FG, then a cut-off angle with
/// 1 - cos QR = 0 (step 1 runs for it and stores QR). Nothing when all can be taken.
std::optional<Refusal> RefusedValue(Calculation& c);

/// The suitability check: FV/N >= 3*FG/H and FG >= FV, both sides in long double.
bool Suitable(const ParameterSet& p);

}  // namespace mwmult

#endif  // MWMULT_CHECKS_H_
