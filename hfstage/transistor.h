// The working transistor parameter set of the HF amplifier calculator: twenty stored numbers.
#ifndef HFSTAGE_TRANSISTOR_H_
#define HFSTAGE_TRANSISTOR_H_

#include "console/formula.h"

namespace hfstage {

/// The twenty numbers of a transistor parameter set, in the order of a catalogue record.
struct TransistorValues {
  kit::Single F1;  ///< F1, boundary frequency of the current gain, Hz
  kit::Single R3;  ///< R3, base resistance, ohm
  kit::Single R2;  ///< R2, emitter resistance, ohm
  kit::Single C0;  ///< C0, full collector capacitance, F
  kit::Single C1;  ///< C1, active part of the collector capacitance, F
  kit::Single C;   ///< C, emitter capacitance, F
  kit::Single L;   ///< L, emitter lead inductance, H
  kit::Single L1;  ///< L1, base lead inductance, H
  kit::Single I6;  ///< I6, permissible collector current, A
  kit::Single B;   ///< B, static current transfer ratio
  kit::Single I9;  ///< I9, permissible base current, A
  kit::Single U0;  ///< U0, permissible collector voltage, V
  kit::Single U3;  ///< U3, permissible base voltage, V
  kit::Single E1;  ///< E1, base offset voltage of the idealised input characteristic, V
  kit::Single P3;  ///< P3, maximum dissipated power, W
  kit::Single S1;  ///< S1, boundary transconductance, S
  kit::Single F2;  ///< F2, frequency of the typical mode, Hz
  kit::Single K1;  ///< K1, power gain in the typical mode
  kit::Single P4;  ///< P4, output power in the typical mode, W
  kit::Single E;   ///< E, supply voltage, V
};

}  // namespace hfstage

#endif  // HFSTAGE_TRANSISTOR_H_
