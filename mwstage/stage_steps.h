// The steps that the common-base and the common-emitter calculations share, each over the
// run state. The callers name the place of each step with AtStep() before calling it.
#ifndef MWSTAGE_STAGE_STEPS_H_
#define MWSTAGE_STAGE_STEPS_H_

/// U3 = 0.7, whatever was typed for it.
void CutOffVoltage();

/// RP, the parallel collector loss resistance.
void LossResistance();

/// D, raising U0 by whole volts while D < 0; false when U0 + 1 no longer changes U0, so
/// that the raise would never end.
bool AdjustSupplyVoltage();

/// ξ, the regime stress.
void RegimeStress();

/// UK, cut back to U1 - U0 above the permitted collector voltage, with its warning.
void CollectorVoltage();

/// IL, RL, RE and IK.
void CollectorCurrents();

/// SJ, RD and SE.
void Transconductance();

/// GA, GB and γ1.
void HarmonicCoefficient();

/// G1, θ and cos θ.
void CutOffAngle();

/// UB, with the warning when |UB| exceeds U2.
void BaseVoltage();

/// AC1 = 1 + 2·π·F1·C1·RE·γ1, a part of the input impedance formulas (not stored).
long double TotalCapacitanceFactor();

/// AC2 = 1 + 2·π·F1·C2·RE·γ1, a part of the input impedance formulas (not stored).
long double ActiveCapacitanceFactor();

/// KP, IK0, P0, η, PEX and PD, with the thermal warning.
void EnergyBalance();

/// RN and XN, the collector load.
void CollectorLoad();

#endif  // MWSTAGE_STAGE_STEPS_H_
