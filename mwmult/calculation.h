// The formulas of the multiplier mode, step by step, over one parameter set and one mode.
// Internal to the core (core.h is the interface): a failing guard and the kit's store both
// raise the kit's fault (kit::ArithmeticFault); the core's entry points catch it.
#ifndef MWMULT_CALCULATION_H_
#define MWMULT_CALCULATION_H_

#include "mwmult/core.h"
#include "mwmult/math_guard.h"
#include "mwmult/parameter_set.h"

namespace mwmult {

/// One calculation: the parameter set it reads, the mode it fills and its guards.
struct Calculation {
  const ParameterSet& p;  ///< the parameter set, not changed
  ModeResults& m;         ///< the quantities, stored step by step
  Guard guard;            ///< the step reached and the guards of the formulas
};

/// Step 1: QR = Q*PI/180.
void CutOffAngle(Calculation& c);

/// Steps 1 to 6: the coefficients, W, RP, the voltage utilisation, UK and IN.
void CalculateVoltageAndAmplitude(Calculation& c);

/// Step 7 for the IN held in the mode: RL = UK/IN when IN is not zero; true when the
/// amplitude is taken (IN not zero and RL <= RP).
bool LoadWithinShunt(Calculation& c);

/// Step 8: IKN, IM and IK.
void CollectorCurrents(Calculation& c);

/// Step 9: true when the peak IM exceeds the permissible IR (equality passes).
bool PulseCurrentExceeded(const Calculation& c);

/// Steps 10 to 18: the first harmonic, the input side, the energy balance, the load.
void CalculateFromFirstHarmonic(Calculation& c);

}  // namespace mwmult

#endif  // MWMULT_CALCULATION_H_
