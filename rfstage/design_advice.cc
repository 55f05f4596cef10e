#include "rfstage/design_advice.h"

#include <array>

namespace rfstage {

namespace {

// clang-format off
constexpr std::array<Advice, 17> kAdvice = {{
    {"mwstage.low_boundary_frequency",
     "common emitter: the gain at this frequency, K1 (F2/F)^2, is below 4",
     "lower F, or choose a transistor of a higher boundary frequency F2"},
    {"mwstage.change_frequency",
     "common base: the frequency is beyond what the transistor's model covers (FR > 1 or QB > 1)",
     "change F towards the transistor's range, or choose another transistor"},
    {"mwstage.critical_regime_unreachable",
     "the supply and the collector swing exceed the permitted collector voltage (U0 + UK >= U1)",
     "lower U0 or P1, or choose a transistor of a higher permitted voltage"},
    {"mwstage.base_voltage",
     "the base voltage swing exceeds the permitted base voltage U2",
     "lower P1, or choose a transistor of a higher permitted base voltage"},
    {"mwstage.self_excitation",
     "common base: the input resistance is negative; the stage may oscillate",
     "add the stabilising resistance RST shown in series with the input, or lower F"},
    {"mwstage.heavy_thermal_regime",
     "the dissipated power exceeds the permitted dissipation P2",
     "lower P1, raise the efficiency (U0), or choose a larger transistor; cool the case well"},
    {"hfstage.load_factor",
     "the transistor cannot give P1 at this supply voltage (load factor above 1)",
     "lower P1, raise E, or choose a more powerful transistor"},
    {"hfstage.collector_voltage",
     "the collector voltage exceeds the permitted one",
     "lower E, or choose a transistor of a higher permitted collector voltage"},
    {"hfstage.collector_current",
     "the collector current exceeds the permitted one",
     "lower P1, raise E, or choose a transistor of a higher permitted current"},
    {"hfstage.dissipated_power",
     "the dissipated power exceeds the permitted one",
     "lower P1, change the cut-off angle T, or choose a larger transistor"},
    {"hfstage.base_voltage",
     "the base voltage exceeds the permitted one",
     "change the cut-off angle T, or lower P1"},
    {"hfstage.base_current",
     "the base current exceeds the permitted one",
     "lower P1 or F, or choose a transistor of a higher current gain"},
    {"mwmult.refused",
     "a value of the parameter set is one the formulas cannot take",
     "correct the value named"},
    {"mwmult.unsuitable",
     "the transistor does not suit the frequencies: FV/N >= 3 FG/H or FG < FV",
     "choose a transistor of a higher boundary frequency FG or current gain H, or lower FV"},
    {"mwmult.smaller_amplitude",
     "the computed harmonic current gives a load above the permitted one",
     "give a smaller amplitude with --amplitude, or lower PN"},
    {"mwmult.pulse_current",
     "the peak collector current exceeds the permitted IR",
     "lower PN, change the cut-off angle Q, or choose a transistor of a higher IR"},
    {"fault",
     "the calculation stopped at an arithmetic fault: no mode was found",
     "change the inputs: the values lie outside what the model can compute"},
}};
// clang-format on

}  // namespace

std::span<const Advice> AdviceTable() { return kAdvice; }

const Advice& AdviceFor(std::string_view key) {
  for (const Advice& advice : kAdvice) {
    if (advice.key == key) return advice;
  }
  return kAdvice.back();
}

}  // namespace rfstage
