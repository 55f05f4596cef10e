/*
 * Holds one fixed table of English texts for the limit checks and hands it out whole or by single
 * check, with the numeric value of LimitCheck as the only link between a check and its row.
 */
#include "hfstage/check_codes.h"

#include <array>

namespace hfstage {

namespace {

// In the order of the LimitCheck values from LoadFactor on.
constexpr std::array<kit::ConditionCode, kLimitChecks> kCodes = {{
    {"transistor_unsuitable",
     "the load factor Q = 8*RS*P1/(alpha1*E^2) exceeds 1: the transistor cannot give the output "
     "power P1 at the supply voltage E",
     "a higher supply voltage E, a lower output power P1, or a transistor with a higher S1"},
    {"collector_voltage_exceeded",
     "the peak collector voltage UKM = UK + E reaches the permissible collector voltage U0",
     "a lower supply voltage E, or a transistor with a higher U0"},
    {"collector_current_exceeded",
     "the direct collector current IK0 reaches the permissible collector current I6",
     "a lower output power P1, a higher supply voltage E, or a transistor with a higher I6"},
    {"dissipated_power_exceeded",
     "the dissipated power PD = P0 - P1 reaches the maximum dissipated power P3",
     "a lower output power P1, another cut-off angle T, or a transistor with a higher P3"},
    {"base_voltage_exceeded", "the base voltage UB reaches the permissible base voltage U3",
     "another cut-off angle T or emitter capacitance C, or a transistor with a higher U3"},
    {"base_current_exceeded",
     "the direct base current IB0 = IK0/B reaches the permissible base current I9",
     "a lower output power P1, or a transistor with a higher I9 or B"},
}};

// Stops the build if the last check's value and the table size drift apart; the order of the rows
// is not compared, so a new row must go in at its enum position.
static_assert(static_cast<std::size_t>(LimitCheck::BaseCurrent) == kLimitChecks);

}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const kit::ConditionCode, kLimitChecks> CheckCodes() { return kCodes; }

const kit::ConditionCode& CodeOf(LimitCheck check) {
  const std::size_t value = static_cast<std::size_t>(check);
  // Values start at 1 and rows at 0: BaseCurrent, 6, reads row 5. Value 0 would wrap around when
  // reduced, so it gets row 0, the LoadFactor text.
  return kCodes[value == 0 ? 0 : value - 1];
}

}  // namespace hfstage
