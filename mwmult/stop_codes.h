// The stops of the multiplier calculation in English: a stable code, the meaning and what to
// try for each, beside the Russian texts of StopText.
#ifndef MWMULT_STOP_CODES_H_
#define MWMULT_STOP_CODES_H_

#include <array>
#include <optional>
#include <span>

#include "console/condition_code.h"
#include "mwmult/core.h"

namespace mwmult {

/// The statuses that are stops, in the order of CodeOf's table.
inline constexpr std::array<Status, 3> kStops = {Status::Unsuitable, Status::SmallerAmplitude,
                                                 Status::PulseCurrent};

/// The English description of every stop, in the order of kStops.
std::span<const kit::ConditionCode, kStops.size()> StopCodes();

/// The English description of `status` when it is a stop; nothing for any other status.
const kit::ConditionCode* CodeOf(Status status);

}  // namespace mwmult

#endif  // MWMULT_STOP_CODES_H_
