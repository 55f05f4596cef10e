// The results of one microwave stage calculation, by the names of its quantities.
#ifndef MWSTAGE_STAGE_RESULTS_H_
#define MWSTAGE_STAGE_RESULTS_H_

#include "console/formula.h"

namespace mwstage {

/// Every stored result of a stage calculation. A quantity the calculation does not compute
/// (FR, QB, GF and XE in common emitter; QB in common base when FR > 1; everything from the
/// step of a fault on) holds 0.
struct StageResults {
  kit::Single FR;         ///< FR, frequency ratio F / F1 (common base)
  kit::Single QB;         ///< QB, base-lead feedback criterion (common base, FR <= 1)
  kit::Single RP;         ///< RP, parallel collector loss resistance, ohm
  kit::Single D;          ///< D, discriminant of the critical-regime equation at the final U0
  kit::Single xi;         ///< ξ, the regime stress
  kit::Single UK;         ///< UK, collector voltage amplitude, V
  kit::Single IL;         ///< IL, load current amplitude, A
  kit::Single RL;         ///< RL, collector load resistance, ohm
  kit::Single RE;         ///< RE, equivalent collector resistance, ohm
  kit::Single IK;         ///< IK, collector current amplitude, A
  kit::Single SJ;         ///< SJ, junction transconductance at IK, S
  kit::Single RD;         ///< RD, diffusion resistance, ohm
  kit::Single SE;         ///< SE, effective transconductance, S
  kit::Single GA;         ///< GA, numerator term of γ1
  kit::Single GB;         ///< GB, denominator term of γ1
  kit::Single gamma1;     ///< γ1, first-harmonic coefficient of the collector current pulse
  kit::Single G1;         ///< G1, first harmonic over direct component of the collector current
  kit::Single theta;      ///< θ, the cut-off angle, degrees
  kit::Single cos_theta;  ///< cos θ
  kit::Single IB;         ///< IB, excitation current amplitude, A
  kit::Single KI;         ///< KI, current gain
  kit::Single UB;         ///< UB, extreme base voltage, V
  kit::Single RA;         ///< RA, intermediate part of the input resistance, ohm
  kit::Single GF;         ///< GF, factor γ1·F1/F (common base)
  kit::Single XE;         ///< XE, emitter-capacitance term, ohm (common base)
  kit::Single RIN;        ///< RIN, active component of the input impedance, ohm
  kit::Single XA;         ///< XA, intermediate part of the input reactance, ohm
  kit::Single XIN;        ///< XIN, reactive component of the input impedance, ohm
  kit::Single KP;         ///< KP, power gain (the gain estimate until the energy balance)
  kit::Single IK0;        ///< IK0, direct component of the collector current, A
  kit::Single P0;         ///< P0, consumed power, W
  kit::Single eta;        ///< η, the efficiency
  kit::Single PEX;        ///< PEX, excitation power, W
  kit::Single PD;         ///< PD, dissipated power, W
  kit::Single RN;         ///< RN, active component of the collector load, ohm
  kit::Single XN;         ///< XN, reactive component of the collector load, ohm
};

}  // namespace mwstage

#endif  // MWSTAGE_STAGE_RESULTS_H_
