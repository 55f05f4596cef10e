/*
 * Keeps the English descriptions of the stops in a table parallel to kStops, so that the position
 * of a status there selects its row here. The two orders must be changed together.
 */
#include "mwmult/stop_codes.h"

namespace mwmult {

namespace {

// In the order of kStops.
constexpr std::array<kit::ConditionCode, kStops.size()> kCodes = {{
    {"transistor_unsuitable",
     "the transistor does not suit the frequencies: FV/N is below 3*FG/H, or the boundary "
     "frequency FG is below FV",
     "a transistor whose FG lies between FV and FV*H/(3*N), or another frequency FV"},
    {"amplitude_not_taken",
     "the load RL = UK/IN exceeds the shunt resistance RP (or IN is not above zero): the "
     "program asks for another current amplitude; IN_min is the smallest it takes",
     "run again with --amplitude at least IN_min"},
    {"pulse_current_exceeded",
     "the peak of the collector current pulse IM exceeds the permissible collector current IR",
     "a lower output power PN, a larger cut-off angle Q, or a transistor with a higher IR"},
}};

}  // namespace

std::span<const kit::ConditionCode, kStops.size()> StopCodes() { return kCodes; }

const kit::ConditionCode* CodeOf(Status status) {
  for (std::size_t i = 0; i < kStops.size(); ++i) {
    // PulseCurrent is at index 2 of kStops and so yields "pulse_current_exceeded". The pointer
    // leads into the static table, so the caller must not free it.
    if (kStops[i] == status) return &kCodes[i];
  }
  return nullptr;
}

}  // namespace mwmult
