/*
 * Keeps one constant table of English texts for the calculation's warnings and hands it out whole
 * or one entry at a time. Both accessors read the same array, in which an entry's position is the
 * numeric value of its Warning. Entries and enumerators must therefore be reordered together.
 */
#include "mwstage/warning_codes.h"

#include <array>

namespace mwstage {

namespace {

// In the order of the Warning values.
constexpr std::array<kit::ConditionCode, kWarningKinds> kCodes = {{
    {"low_boundary_frequency",
     "common emitter: the estimated gain K1*(F2/F)^2 is below 4, the working frequency is too "
     "near the transistor's boundary frequency",
     "a lower working frequency F, or a transistor with a higher F2 or K1"},
    {"change_frequency",
     "common base: the working frequency is above the boundary frequency (FR = F/F1 > 1) or "
     "the input circuit's quality factor QB exceeds 1",
     "a lower working frequency F, or a transistor with a higher F1"},
    {"critical_mode_unreachable",
     "U0 + UK reaches the permitted collector voltage U1: the critical mode cannot be reached "
     "and UK is limited to U1 - U0",
     "a lower supply voltage U0, or a transistor with a higher U1"},
    {"base_voltage_exceeded", "the base voltage |UB| exceeds the permitted base voltage U2",
     "a lower output power P1, or a transistor with a higher U2"},
    {"self_excitation",
     "common base: the input resistance RIN is negative, the stage may oscillate; RST is the "
     "stabilising resistance to add",
     "a stabilising resistance RST in the input circuit, a lower working frequency F, or a "
     "common-emitter transistor"},
    {"heavy_thermal_mode",
     "the dissipated power PD exceeds the transistor's maximum dissipated power P2",
     "a lower output power P1 or supply voltage U0, or a transistor with a higher P2"},
}};

// Ties the table's length to the last enumerator: a value inserted before HeavyThermalRegime makes
// it 6, and the build stops until kWarningKinds is raised to 7. The order of the entries is not
// checked.
static_assert(static_cast<std::size_t>(Warning::HeavyThermalRegime) + 1 == kWarningKinds);

}  // namespace

std::span<const kit::ConditionCode, kWarningKinds> WarningCodes() { return kCodes; }

const kit::ConditionCode& CodeOf(Warning warning) {
  // The value must lie in 0 to 5, as operator[] does no range check.
  return kCodes[static_cast<std::size_t>(warning)];
}

}  // namespace mwstage
