// The stored results of one stage calculation of the HF amplifier calculator.
#ifndef HFSTAGE_STAGE_RESULTS_H_
#define HFSTAGE_STAGE_RESULTS_H_

#include "console/formula.h"

namespace hfstage {

/// The results of a stage calculation, in the order its steps store them (all 0 at first).
struct StageResults {
  kit::Single PI;      ///< PI, the program's value of π (step 1)
  kit::Single theta;   ///< θ, the cut-off angle, rad (step 2)
  kit::Single RS;      ///< RS, saturation resistance, ohm (step 3)
  kit::Single alpha0;  ///< α0, direct-component coefficient of the cosine pulse (step 4)
  kit::Single alpha1;  ///< α1, first-harmonic coefficient of the cosine pulse (step 5)
  kit::Single gamma1;  ///< γ1, first-harmonic coefficient α1·(1 − cos θ) (step 6)
  kit::Single Q;       ///< Q, critical-regime load factor (step 7)
  kit::Single UK;      ///< UK, collector voltage amplitude, V (step 9)
  kit::Single UKM;     ///< UKM, peak collector voltage UK + E, V (step 10)
  kit::Single psi;     ///< ψ, the complementary angle PI − θ, rad (step 11)
  kit::Single GPSI;    ///< GPSI, coefficient of the complementary angle (step 12)
  kit::Single IK;      ///< IK, first-harmonic collector current amplitude, A (step 14)
  kit::Single IK0;     ///< IK0, direct component of the collector current, A (step 15)
  kit::Single P0;      ///< P0, consumed power, W (step 17)
  kit::Single eta;     ///< η, the efficiency, a fraction (step 18)
  kit::Single PD;      ///< PD, collector dissipated power, W (step 19)
  kit::Single RL;      ///< RL, collector load resistance, ohm (step 21)
  kit::Single XCE;     ///< XCE, emitter-capacitance term, ohm (step 22)
  kit::Single A0;      ///< A0, collector feedback factor (step 23)
  kit::Single IB;      ///< IB, excitation current amplitude, A (step 24)
  kit::Single UB;      ///< UB, extreme base voltage (magnitude), V (step 25)
  kit::Single IB0;     ///< IB0, direct component of the base current, A (step 27)
  kit::Single IE0;     ///< IE0, direct component of the emitter current, A (step 28)
  kit::Single EB;      ///< EB, base bias voltage, V (step 30)
  kit::Single RA;      ///< RA, series part of the input resistance, ohm (step 31)
  kit::Single LIN;     ///< LIN, input inductance, H (step 32)
  kit::Single RB;      ///< RB, base-side resistance term, ohm (step 33)
  kit::Single RIN;     ///< RIN, active component of the input impedance, ohm (step 34)
  kit::Single XIN;     ///< XIN, reactive component of the input impedance, ohm (step 35)
  kit::Single PEX;     ///< PEX, excitation power, W (step 36)
  kit::Single KP;      ///< KP, power gain (step 37)
};

}  // namespace hfstage

#endif  // HFSTAGE_STAGE_RESULTS_H_
