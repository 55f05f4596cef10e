// The multiplier core: the mode of the transistor of a microwave frequency multiplier,
// computed from a parameter set (and, when the load calls for it, a new current amplitude).
//
// The core prints nothing, reads nothing and never ends the process; everything it finds
// comes back in an Outcome: the quantities, or the check, stop or fault that ended the
// calculation, in the order the program's dialogue meets them:
//   1. the refusals of values the formulas cannot take (N, then H, C1, C2, SG, U0, FV, FG,
//      then the cut-off angle);
//   2. the suitability stop (FV/N >= 3*FG/H and FG >= FV, both sides in long double);
//   3. steps 1 to 6 (QR, the harmonic coefficients, W, RP, the voltage utilisation, UK, IN);
//   4. step 7, the amplitude check: RL = UK/IN must not exceed RP;
//   5. step 8 and the pulse-current stop of step 9 (IM > IR);
//   6. steps 10 to 18 (the input side, the energy balance, the collector load).
// A zero divisor, a result beyond the single range or an unreachable power (D < 0) is a
// mathematical error; any other fault that the kit's Single store finds is an arithmetic
// fault. Either ends the calculation at its step.
//
// Every formula is evaluated in long double from the stored singles in the order it is
// written, and every named result is rounded to single when it is stored, so the values are
// bit for bit those the program shows. The calls share no state but the kit's AtStep place;
// they clear the floating-point fault flags first and allocate nothing on the way to a report.
#ifndef MWMULT_CORE_H_
#define MWMULT_CORE_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/formula.h"
#include "mwmult/parameter_set.h"

namespace mwmult {

/// PI of the calculation: the single nearest to 3.14159 (not the full-precision pi).
inline constexpr kit::Single kPi{3.14159f};

/// The steps of the calculation that store results (step 9 is the pulse-current check).
enum class Step : unsigned char {
  CutOffAngle,           ///< step 1: QR
  HarmonicCoefficients,  ///< step 2: alpha0..alpha3, gamma0..gamma3
  AngularFrequency,      ///< step 3: W
  ShuntResistance,       ///< step 4: RP
  VoltageUtilisation,    ///< step 5: XS, D, xi
  VoltageAndAmplitude,   ///< step 6: UK, IN
  LoadResistance,        ///< step 7: RL
  CollectorCurrents,     ///< step 8: IKN, IM, IK
  FirstHarmonic,         ///< step 10: WT, IK1
  Excitation,            ///< step 11: IA, KI
  EmitterPeakVoltage,    ///< step 12: UA
  Slopes,                ///< step 13: SJ, RD, SE
  BaseBias,              ///< step 14: UE, G0, UB
  SelfBias,              ///< step 15: GF, B
  InputImpedance,        ///< step 16: R1, X1
  EnergyBalance,         ///< step 17: P0, NK, KP, PV, PP
  CollectorLoad,         ///< step 18: XL, RN, XN
};

/// The step as the error reports and the kit's AtStep name it, such as "step 4 (RP)".
std::string_view StepName(Step step);

/// A value of the parameter set that the calculation cannot take.
enum class Refusal : unsigned char {
  HarmonicNumber,  ///< N outside 1..3 (the coefficient tables hold the harmonics 0..3)
  ZeroH,           ///< H = 0
  ZeroC1,          ///< C1 = 0
  ZeroC2,          ///< C2 = 0
  ZeroSG,          ///< SG = 0
  ZeroU0,          ///< U0 = 0
  ZeroFV,          ///< FV = 0
  ZeroFG,          ///< FG = 0
  CutOffAngle,     ///< 1 - cos QR = 0 (Q = 0, say): the harmonic coefficients do not exist
};

/// The report of a refusal after "<file>: ", such as "H=0 is refused: the current gain must
/// not be zero" (it quotes N or Q from `parameters`).
std::string RefusalText(Refusal refusal, const ParameterSet& parameters);

/// What kind of mathematical error ended the calculation.
enum class MathFault : unsigned char {
  ZeroDivisor,       ///< a divisor of a formula is zero (MathError::divisor names it)
  Overflow,          ///< a result to be stored is beyond the single range (or not a number)
  PowerUnreachable,  ///< step 5: D < 0, PN cannot be reached at U0 with this transistor
};

/// A mathematical error of the calculation.
struct MathError {
  MathFault kind = MathFault::ZeroDivisor;  ///< what went wrong
  Step step = Step::CutOffAngle;            ///< where
  std::string_view divisor;                 ///< for ZeroDivisor: the divisor, "XS = SG*RP*alphaN"
};

/// The report of a mathematical error after "<file>: mathematical error: ", such as
/// "division by zero in step 5 (voltage utilisation): XS = SG*RP*alphaN is zero" (the power
/// error quotes PN and U0 from `parameters`).
std::string MathErrorText(const MathError& error, const ParameterSet& parameters);

/// An arithmetic fault found by the kit's Single store.
struct Fault {
  kit::ErrorNumber number = kit::ErrorNumber::DivisionByZero;  ///< the kit's error number
  Step step = Step::CutOffAngle;                               ///< the step it happened in
};

/// The kit's fault record of `fault`, with the step name the kit's error display shows.
kit::ArithmeticFault KitFault(const Fault& fault);

/// Every quantity of the multiplier mode: the seventeen of the report first, then the working
/// ones. A quantity not reached by the calculation (it ended before its step) holds 0.
struct ModeResults {
  kit::Single UK;  ///< UK, collector voltage amplitude, V (report line 1)
  kit::Single IN;  ///< IN, current amplitude of the N-th harmonic, A (line 2)
  kit::Single IM;  ///< IM, peak of the collector current pulse, A (line 3)
  kit::Single IK;  ///< IK, direct component of the collector current, A (line 4)
  kit::Single IA;  ///< IA, amplitude of the excitation current, A (line 5)
  kit::Single UA;  ///< UA, peak voltage on the emitter, V (line 6)
  kit::Single UB;  ///< UB, bias voltage on the base, V (line 7)
  kit::Single B;   ///< B, self-bias resistance in the emitter circuit, ohm (line 8)
  kit::Single R1;  ///< R1, active component of the input impedance, ohm (line 9)
  kit::Single X1;  ///< X1, reactive component of the input impedance, ohm (line 10)
  kit::Single KP;  ///< KP, power gain (line 11)
  kit::Single PV;  ///< PV, excitation power, W (line 12)
  kit::Single P0;  ///< P0, power drawn from the supply, W (line 13)
  kit::Single NK;  ///< NK, efficiency, a fraction (line 14)
  kit::Single PP;  ///< PP, power dissipated in the collector, W (line 15)
  kit::Single RN;  ///< RN, active component of the collector load, parallel equivalent, ohm
  kit::Single XN;  ///< XN, reactive component of the collector load, parallel equivalent, ohm

  kit::Single QR;                    ///< QR, cut-off angle, radians
  std::array<kit::Single, 4> alpha;  ///< alpha0..alpha3, harmonic coefficients of IM
  std::array<kit::Single, 4> gamma;  ///< gamma0..gamma3, alpha_n * (1 - cos QR)
  kit::Single W;                     ///< W = PI*FV, angular frequency, 1/s
  kit::Single WT;                    ///< WT = 2*PI*FG, angular boundary frequency, 1/s
  kit::Single RP;                    ///< RP, shunt resistance of the collector circuit, ohm
  long double XS = 0.0L;             ///< XS = SG*RP*alphaN, carried unrounded
  long double D = 0.0L;              ///< D, the term under the root of xi, unrounded
  kit::Single xi;                    ///< xi, voltage utilisation factor
  kit::Single RL;                    ///< RL = UK/IN, collector load resistance, ohm
  kit::Single IKN;                   ///< IKN, N-th harmonic current with the shunt's, A
  kit::Single IK1;                   ///< IK1, first-harmonic collector current, A
  kit::Single KI;                    ///< KI, current gain
  kit::Single SJ;                    ///< SJ, junction slope, A/V
  kit::Single RD;                    ///< RD, junction resistance referred to the base, ohm
  kit::Single SE;                    ///< SE, effective slope, A/V
  kit::Single UE;                    ///< UE, voltage term of the emitter capacitance, V
  kit::Single G0;                    ///< G0, corrected direct-current coefficient
  kit::Single GF;                    ///< GF, frequency factor of the input side
  kit::Single XL;                    ///< XL, reactance term of the collector load
};

/// How a calculation ended.
enum class Status : unsigned char {
  Report,          ///< steps 1 to 18 ran: every quantity of ModeResults is set
  AmplitudeKnown,  ///< (Prepare only) checks and steps 1 to 6 passed: UK, IN, RP... are set
  Refused,         ///< Outcome::refusal: a value the calculation cannot take
  Unsuitable,  ///< the suitability stop: "ТРАНЗИСТОР НЕ ПОДХОДИТ ПО Fгр И(или) ПО Н21э"
  SmallerAmplitude,  ///< step 7: IN not taken ("IN=... ЗАДАЙТЕ МЕНЬШУЮ АМПЛИТУДУ"); mode.IN
                     ///< is the IN to show, and a new one must be given
  PulseCurrent,  ///< step 9: IM > IR, "ТОК КОЛЛЕКТОРА В ИМПУЛЬСЕ ПРЕВЫШАЕТ ДОПУСТИМЫЙ"
  MathematicalError,  ///< Outcome::math: a zero divisor, an overflow or D < 0
  ArithmeticFault,    ///< Outcome::fault: a fault found by the kit's Single store
};

/// The message of a stop as the screen shows it, in CP866: Unsuitable, SmallerAmplitude
/// (shown after "IN=" and the amplitude) and PulseCurrent; empty for any other status.
std::string_view StopText(Status status);

/// The outcome of a calculation.
struct Outcome {
  Status status = Status::Report;  ///< how it ended
  ModeResults mode;                ///< the quantities computed up to the end; the rest hold 0
  Refusal refusal = Refusal::HarmonicNumber;  ///< for Status::Refused
  MathError math;                             ///< for Status::MathematicalError
  Fault fault;                                ///< for Status::ArithmeticFault
};

/// The refusals, the suitability check and steps 1 to 6. Status::AmplitudeKnown when all
/// passed (then mode holds QR, alpha, gamma, W, RP, XS, D, xi, UK and the computed IN);
/// otherwise Refused, Unsuitable, MathematicalError or ArithmeticFault.
Outcome Prepare(const ParameterSet& parameters);

/// Steps 7 to 18 after Prepare: `first` is the mode of an AmplitudeKnown outcome of Prepare
/// for the same `parameters`. With no `typed` amplitude the computed IN of step 6 is tried:
/// it is taken when it is not zero and RL = UK/IN <= RP. A typed amplitude replaces IN (UK
/// stays) and is taken when it is above zero and RL <= RP. Status::Report, or
/// SmallerAmplitude (mode.IN the amplitude not taken, mode.RL its load when it was
/// computed), PulseCurrent, MathematicalError or ArithmeticFault.
Outcome Complete(const ParameterSet& parameters, const ModeResults& first,
                 std::optional<float> typed = std::nullopt);

/// The smallest amplitude step 7 takes with the mode `first` of Prepare (its UK and RP): the
/// least single IN above zero whose RL = UK/IN, stored as the step stores it, is not above RP,
/// about UK/RP. Nothing when no amplitude is taken (UK or RP not above zero, or not finite).
/// Every larger amplitude is taken too; the rest of the calculation may still stop.
std::optional<float> SmallestTakenAmplitude(const ModeResults& first);

/// Prepare, then Complete with `amplitude` as the typed amplitude (the computed IN when there
/// is none): the whole calculation for callers that ask no one for a new amplitude.
Outcome Calculate(const ParameterSet& parameters, std::optional<float> amplitude = std::nullopt);

}  // namespace mwmult

#endif  // MWMULT_CORE_H_
