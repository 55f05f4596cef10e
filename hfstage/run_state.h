// The run state of the HF amplifier calculator: one record for the whole run.
//
// Every quantity is a stored single that starts at 0 and the transistor's title starts empty.
// The screens and the calculation read and write it by the names of their quantities;
// nothing travels as an argument.
#ifndef HFSTAGE_RUN_STATE_H_
#define HFSTAGE_RUN_STATE_H_

#include <string>

#include "console/formula.h"

using namespace kit;

/// The twenty numbers of a transistor parameter set, in the order of a catalogue record.
struct TransistorValues {
  Single F1;  ///< boundary frequency of the current gain, Hz
  Single R3;  ///< base resistance, ohm
  Single R2;  ///< emitter resistance, ohm
  Single C0;  ///< full collector capacitance, F
  Single C1;  ///< active part of the collector capacitance, F
  Single C;   ///< emitter capacitance, F
  Single L;   ///< emitter lead inductance, H
  Single L1;  ///< base lead inductance, H
  Single I6;  ///< permissible collector current, A
  Single B;   ///< static current transfer ratio
  Single I9;  ///< permissible base current, A
  Single U0;  ///< permissible collector voltage, V
  Single U3;  ///< permissible base voltage, V
  Single E1;  ///< base offset voltage of the idealised input characteristic, V
  Single P3;  ///< maximum dissipated power, W
  Single S1;  ///< boundary transconductance, S
  Single F2;  ///< frequency of the typical mode, Hz
  Single K1;  ///< power gain in the typical mode
  Single P4;  ///< output power in the typical mode, W
  Single E;   ///< supply voltage, V
};

/// The results of the most recent stage calculation, in the order they are computed.
struct StageResults {
  Single PI;      ///< the program's value of π
  Single theta;   ///< θ, the cut-off angle, rad
  Single RS;      ///< saturation resistance, ohm
  Single alpha0;  ///< α0, direct-component coefficient of the cosine pulse
  Single alpha1;  ///< α1, first-harmonic coefficient of the cosine pulse
  Single gamma1;  ///< γ1, first-harmonic coefficient α1·(1 − cos θ)
  Single Q;       ///< critical-regime load factor
  Single UK;      ///< collector voltage amplitude, V
  Single UKM;     ///< peak collector voltage, V
  Single psi;     ///< ψ, the complementary angle, rad
  Single GPSI;    ///< coefficient of the complementary angle
  Single IK;      ///< first-harmonic collector current amplitude, A
  Single IK0;     ///< direct component of the collector current, A
  Single P0;      ///< consumed power, W
  Single eta;     ///< η, the efficiency
  Single PD;      ///< collector dissipated power, W
  Single RL;      ///< collector load resistance, ohm
  Single XCE;     ///< emitter-capacitance term, ohm
  Single A0;      ///< collector feedback factor
  Single IB;      ///< excitation current amplitude, A
  Single UB;      ///< extreme base voltage (magnitude), V
  Single IB0;     ///< direct component of the base current, A
  Single IE0;     ///< direct component of the emitter current, A
  Single EB;      ///< base bias voltage, V
  Single RA;      ///< series part of the input resistance, ohm
  Single LIN;     ///< input inductance, H
  Single RB;      ///< base-side resistance term, ohm
  Single RIN;     ///< active component of the input impedance, ohm
  Single XIN;     ///< reactive component of the input impedance, ohm
  Single PEX;     ///< excitation power, W
  Single KP;      ///< power gain
};

/// Everything the program keeps for the run: the conditions, the working parameter set (its
/// title and its twenty values) and the results of the last calculation, all by their names.
struct RunState : TransistorValues, StageResults {
  Single F;           ///< working frequency, Hz
  Single P1;          ///< output power, W
  Single T;           ///< cut-off angle, degrees
  std::string TITLE;  ///< the working transistor's title, CP866
  int read_position = 1;  ///< the catalogue record read next, 1 to 9 (9: past the end)
  int found = 0;          ///< records found by the current search
};

/// The run state of the program.
RunState& State();

#endif  // HFSTAGE_RUN_STATE_H_
