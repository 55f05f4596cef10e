// The warnings of the stage calculation in English: a stable code, the meaning and what to
// try for each, beside the Russian texts of WarningText.
#ifndef MWSTAGE_WARNING_CODES_H_
#define MWSTAGE_WARNING_CODES_H_

#include <span>

#include "console/condition_code.h"
#include "mwstage/core.h"

namespace mwstage {

/// The number of kinds of warning.
inline constexpr std::size_t kWarningKinds = 6;

/// The English description of every warning, indexed by the Warning's value.
std::span<const kit::ConditionCode, kWarningKinds> WarningCodes();

/// The English description of `warning`.
const kit::ConditionCode& CodeOf(Warning warning);

}  // namespace mwstage

#endif  // MWSTAGE_WARNING_CODES_H_
