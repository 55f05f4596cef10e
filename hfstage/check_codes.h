// The limit checks of the stage calculation in English: a stable code, the meaning and what
// to try for each, beside the Russian texts of LimitCheckLines.
#ifndef HFSTAGE_CHECK_CODES_H_
#define HFSTAGE_CHECK_CODES_H_

#include <span>

#include "console/condition_code.h"
#include "hfstage/core.h"

namespace hfstage {

/// The number of limit checks (LimitCheck values but None).
inline constexpr std::size_t kLimitChecks = 6;

/// The English description of every limit check, LoadFactor first, in the order of the
/// LimitCheck values.
std::span<const kit::ConditionCode, kLimitChecks> CheckCodes();

/// The English description of the failed check `check` (not None).
const kit::ConditionCode& CodeOf(LimitCheck check);

}  // namespace hfstage

#endif  // HFSTAGE_CHECK_CODES_H_
