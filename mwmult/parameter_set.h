// The parameter set of the multiplier calculator: the nineteen named values of the group
// PARAMETERS of the parameter file.
#ifndef MWMULT_PARAMETER_SET_H_
#define MWMULT_PARAMETER_SET_H_

#include "console/formula.h"

namespace mwmult {

/// The nineteen named values of the group PARAMETERS; all start at zero.
struct ParameterSet {
  kit::Single PN;  ///< PN, output power at the N-th harmonic, W
  kit::Single U0;  ///< U0, supply voltage, V
  kit::Single FV;  ///< FV, frequency, Hz
  int N = 0;       ///< N, harmonic number (multiplication factor); the calculation takes 1..3
  kit::Single Q;   ///< Q, cut-off angle of the collector current, degrees
  kit::Single H;   ///< H, current gain h21e
  kit::Single U;   ///< U, voltage from which UA and UB are reckoned, V
  kit::Single SG;  ///< SG, slope of the critical line, A/V
  kit::Single FG;  ///< FG, boundary frequency, Hz
  kit::Single C1;  ///< C1, collector-side capacitance, F
  kit::Single C2;  ///< C2, emitter-side capacitance, F
  kit::Single RB;  ///< RB, base circuit resistance, ohm
  kit::Single RA;  ///< RA, emitter circuit resistance, ohm
  kit::Single RK;  ///< RK, resistance that sets the collector shunt resistance, ohm
  kit::Single L1;  ///< L1, inductance, read and echoed only, H
  kit::Single L2;  ///< L2, input-side inductance, H
  kit::Single L3;  ///< L3, inductance common to input and output, H
  kit::Single IR;  ///< IR, permissible collector current, A
  kit::Single T;   ///< T, transistor temperature, degrees Celsius
};

}  // namespace mwmult

#endif  // MWMULT_PARAMETER_SET_H_
