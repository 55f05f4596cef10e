// The run state of the microwave amplifier calculator: one record for the whole run.
//
// Every quantity is a stored single that starts at 0 and every text starts empty. The screens
// and the calculations read and write it by the names of their quantities; nothing travels as
// an argument.
#ifndef MWSTAGE_RUN_STATE_H_
#define MWSTAGE_RUN_STATE_H_

#include <string>
#include <string_view>

#include "console/formula.h"

using namespace kit;

/// The working transistor parameter set: a catalogue record's 22 fields, U4 and U3.
struct TransistorParameters {
  std::string name;  ///< the transistor's name, CP866
  Single F1;         ///< boundary frequency, Hz
  Single R1;         ///< base resistance, ohm
  Single R2;         ///< collector resistance, ohm
  Single R3;         ///< emitter resistance, ohm
  Single C1;         ///< total collector capacitance, F
  Single C2;         ///< active collector capacitance, F
  Single C3;         ///< emitter capacitance, F
  Single L1;         ///< emitter lead inductance, H
  Single L2;         ///< base lead inductance, H
  Single L3;         ///< collector lead inductance, H
  Single H;          ///< static current transfer ratio
  Single T;          ///< junction temperature, degrees Celsius
  Single U1;         ///< permitted collector voltage, V
  Single U2;         ///< permitted base voltage, V
  Single P2;         ///< maximum dissipated power, W
  Single S1;         ///< boundary transconductance, S
  Single F2;         ///< frequency of the typical mode, Hz
  Single K1;         ///< power gain in the typical mode
  Single P3;         ///< output power in the typical mode, W
  Single U0;         ///< supply voltage, V
  Single scheme;     ///< connection: 2 is common emitter, anything else common base
  Single U4;         ///< base bias voltage, V
  Single U3;         ///< base cut-off voltage, V (0.7 in every calculation)
};

/// The results of the most recent stage calculation (FR, QB and KP also of the search).
struct StageResults {
  Single FR;     ///< frequency ratio F / F1
  Single QB;     ///< base-lead feedback criterion
  Single RP;     ///< parallel collector loss resistance, ohm
  Single D;      ///< discriminant of the critical-regime equation
  Single xi;     ///< ξ, the regime stress
  Single UK;     ///< collector voltage amplitude, V
  Single IL;     ///< load current amplitude, A
  Single RL;     ///< collector load resistance, ohm
  Single RE;     ///< equivalent collector resistance, ohm
  Single IK;     ///< collector current amplitude, A
  Single SJ;     ///< junction transconductance at IK, S
  Single RD;     ///< diffusion resistance, ohm
  Single SE;     ///< effective transconductance, S
  Single GA;     ///< numerator term of γ1
  Single GB;     ///< denominator term of γ1
  Single gamma1; ///< γ1, first-harmonic coefficient of the collector current pulse
  Single G1;     ///< first harmonic over direct component of the collector current
  Single theta;  ///< θ, the cut-off angle, degrees
  Single cos_theta;  ///< cos θ
  Single IB;     ///< excitation current amplitude, A
  Single KI;     ///< current gain
  Single UB;     ///< extreme base voltage, V
  Single RA;     ///< intermediate part of the input resistance, ohm
  Single GF;     ///< factor γ1·F1/F
  Single XE;     ///< emitter-capacitance term, ohm
  Single RIN;    ///< active component of the input impedance, ohm
  Single XA;     ///< intermediate part of the input reactance, ohm
  Single XIN;    ///< reactive component of the input impedance, ohm
  Single KP;     ///< power gain
  Single IK0;    ///< direct component of the collector current, A
  Single P0;     ///< consumed power, W
  Single eta;    ///< η, the efficiency
  Single PEX;    ///< excitation power, W
  Single PD;     ///< dissipated power, W
  Single RN;     ///< active component of the collector load, ohm
  Single XN;     ///< reactive component of the collector load, ohm
};

/// Everything the program keeps for the run.
struct RunState {
  Single F;                         ///< working frequency, Hz
  Single P1;                        ///< required output power, W
  Single PI;                        ///< the program's value of π
  Single method_choice;             ///< last number typed at the method menu
  Single action_choice;             ///< last number typed at the action menu
  TransistorParameters transistor;  ///< the working parameter set
  StageResults stage;               ///< results of the most recent stage calculation
  std::string_view scheme_label;    ///< connection label of the last record that passed the search
  int hit_count = 0;                ///< rows printed by the current search
};

/// The run state of the program.
RunState& State();

#endif  // MWSTAGE_RUN_STATE_H_
