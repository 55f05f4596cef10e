// The run state of the multiplier calculator: the parameter set read from the file and the
// quantities the calculation computes from it.
#ifndef MWMULT_RUN_STATE_H_
#define MWMULT_RUN_STATE_H_

#include <array>
#include <string>

#include "console/formula.h"

using namespace kit;

/// The nineteen named values of the group PARAMETERS; all start at zero.
struct ParameterSet {
  Single PN;  ///< output power at the N-th harmonic, W
  Single U0;  ///< supply voltage, V
  Single FV;  ///< frequency, Hz
  int N = 0;  ///< harmonic number (multiplication factor)
  Single Q;   ///< cut-off angle of the collector current, degrees
  Single H;   ///< current gain h21e
  Single U;   ///< voltage from which UA and UB are reckoned, V
  Single SG;  ///< slope of the critical line, A/V
  Single FG;  ///< boundary frequency, Hz
  Single C1;  ///< collector-side capacitance, F
  Single C2;  ///< emitter-side capacitance, F
  Single RB;  ///< base circuit resistance, ohm
  Single RA;  ///< emitter circuit resistance, ohm
  Single RK;  ///< resistance that sets the collector shunt resistance, ohm
  Single L1;  ///< inductance, read and echoed only, H
  Single L2;  ///< input-side inductance, H
  Single L3;  ///< inductance common to input and output, H
  Single IR;  ///< permissible collector current, A
  Single T;   ///< transistor temperature, degrees Celsius
};

/// The quantities of the multiplier mode: the reported ones first, then the working ones.
struct ModeResults {
  Single UK;  ///< collector voltage amplitude, V
  Single IN;  ///< current amplitude of the N-th harmonic, A
  Single IM;  ///< peak of the collector current pulse, A
  Single IK;  ///< direct component of the collector current, A
  Single IA;  ///< amplitude of the excitation current, A
  Single UA;  ///< peak voltage on the emitter, V
  Single UB;  ///< bias voltage on the base, V
  Single B;   ///< self-bias resistance in the emitter circuit, ohm
  Single R1;  ///< active component of the input impedance, ohm
  Single X1;  ///< reactive component of the input impedance, ohm
  Single KP;  ///< power gain
  Single PV;  ///< excitation power, W
  Single P0;  ///< power drawn from the supply, W
  Single NK;  ///< efficiency
  Single PP;  ///< power dissipated in the collector, W
  Single RN;  ///< active component of the collector load, parallel equivalent, ohm
  Single XN;  ///< reactive component of the collector load, parallel equivalent, ohm

  Single QR;                    ///< cut-off angle, radians
  std::array<Single, 4> alpha;  ///< harmonic coefficients alpha0..alpha3
  std::array<Single, 4> gamma;  ///< harmonic coefficients gamma0..gamma3
  Single W;                     ///< angular frequency
  Single WT;                    ///< angular boundary frequency
  Single RP;                    ///< shunt resistance of the collector circuit, ohm
  long double XS = 0.0L;        ///< term of the voltage utilisation, carried unrounded
  long double D = 0.0L;         ///< term under the root of the voltage utilisation, unrounded
  Single xi;                    ///< voltage utilisation factor
  Single RL;                    ///< collector load resistance, ohm
  Single IKN;                   ///< N-th harmonic collector current with the shunt current, A
  Single IK1;                   ///< first-harmonic collector current, A
  Single KI;                    ///< current gain
  Single SJ;                    ///< junction slope, A/V
  Single RD;                    ///< junction resistance referred to the base, ohm
  Single SE;                    ///< effective slope, A/V
  Single UE;                    ///< voltage term of the emitter capacitance, V
  Single G0;                    ///< corrected direct-current coefficient
  Single GF;                    ///< frequency factor of the input side
  Single XL;                    ///< reactance term of the collector load
};

/// Everything the program keeps during its one run.
struct RunState {
  ParameterSet parameters;   ///< the values read from the parameter file
  ModeResults mode;          ///< the computed mode
  std::string file_name;     ///< the name of the parameter file as found in the directory
  bool after_pause = false;  ///< the next line shown is preceded by an empty line
};

/// The one run state of the program.
RunState& Run();

#endif  // MWMULT_RUN_STATE_H_
