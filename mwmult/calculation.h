// The multiplier mode: from the parameter set to the reported quantities.
#ifndef MWMULT_CALCULATION_H_
#define MWMULT_CALCULATION_H_

#include "console/formula.h"

using namespace kit;

/// The program's value of pi: the single nearest to 3.14159.
inline const Single kPi{3.14159f};

/// Step 1: the cut-off angle in radians.
void CutOffAngle();

/// Steps 1 to 6: coefficients, frequencies, shunt resistance, voltage utilisation, UK and IN.
void CalculateVoltageAndAmplitude();

/// Steps 8 to 18: currents with the current check, input side, energy balance, collector load.
void CalculateFromAmplitude();

/// The whole calculation: steps 1 to 6, the amplitude dialogue, steps 8 to 18.
void CalculateMode();

#endif  // MWMULT_CALCULATION_H_
