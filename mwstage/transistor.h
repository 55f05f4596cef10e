// The working transistor parameter set of a microwave stage calculation.
#ifndef MWSTAGE_TRANSISTOR_H_
#define MWSTAGE_TRANSISTOR_H_

#include "console/formula.h"

namespace mwstage {

/// The connection of the stage.
enum class Scheme {
  CommonBase,     ///< common base (OБ)
  CommonEmitter,  ///< common emitter (OЭ)
};

/// The value of the field `scheme` that selects the common-emitter connection.
inline constexpr float kCommonEmitterCode = 2.0f;

/// The value of the field `scheme` of a common-base catalogue record.
inline constexpr float kCommonBaseCode = 1.0f;

/// The numbers of the working parameter set: a catalogue record's 21 numbers, U4 and U3.
/// The transistor's name is kept apart (the calculations never read it).
struct TransistorParameters {
  kit::Single F1;      ///< F1, boundary frequency, Hz
  kit::Single R1;      ///< R1, base resistance, ohm
  kit::Single R2;      ///< R2, collector resistance, ohm
  kit::Single R3;      ///< R3, emitter resistance, ohm
  kit::Single C1;      ///< C1, total collector capacitance, F
  kit::Single C2;      ///< C2, active collector capacitance, F
  kit::Single C3;      ///< C3, emitter capacitance, F
  kit::Single L1;      ///< L1, emitter lead inductance, H
  kit::Single L2;      ///< L2, base lead inductance, H
  kit::Single L3;      ///< L3, collector lead inductance, H
  kit::Single H;       ///< H, static current transfer ratio
  kit::Single T;       ///< T, junction temperature, degrees Celsius
  kit::Single U1;      ///< U1, permitted collector voltage, V
  kit::Single U2;      ///< U2, permitted base voltage, V
  kit::Single P2;      ///< P2, maximum dissipated power, W
  kit::Single S1;      ///< S1, boundary transconductance, S
  kit::Single F2;      ///< F2, frequency of the typical mode, Hz
  kit::Single K1;      ///< K1, power gain in the typical mode
  kit::Single P3;      ///< P3, output power in the typical mode, W
  kit::Single U0;      ///< U0, supply voltage, V
  kit::Single scheme;  ///< connection: exactly kCommonEmitterCode is common emitter, else base
  kit::Single U4;      ///< U4, base bias voltage, V
  kit::Single U3;      ///< U3, base cut-off voltage, V (every calculation sets it to 0.7)
};

/// The connection the field `scheme` selects: exactly 2 is common emitter, anything else
/// (1, 0, 3, 1.5 ...) common base.
constexpr Scheme SchemeOf(const TransistorParameters& t) {
  return static_cast<float>(t.scheme) == kCommonEmitterCode ? Scheme::CommonEmitter
                                                            : Scheme::CommonBase;
}

}  // namespace mwstage

#endif  // MWSTAGE_TRANSISTOR_H_
