#include "mwmult/calculation.h"

#include "console/cp866.h"
#include "mwmult/amplitude_dialogue.h"
#include "mwmult/errors.h"
#include "mwmult/math_guard.h"
#include "mwmult/run_state.h"
#include "mwmult/startup.h"

using namespace kit;

namespace {

ParameterSet& P() { return Run().parameters; }
ModeResults& M() { return Run().mode; }

/// alpha and gamma of the harmonic N.
Single AlphaN() { return M().alpha[static_cast<std::size_t>(P().N)]; }
Single GammaN() { return M().gamma[static_cast<std::size_t>(P().N)]; }

void HarmonicCoefficients() {
  CalculationStep("step 2 (harmonic coefficients)");
  ModeResults& m = M();
  const long double c = Cos(m.QR);
  const long double s = Sin(m.QR);
  const long double one_minus_c = Divisor(1 - c, "1 - cos QR");
  Store(m.alpha[0], (s - m.QR * c) / kPi / one_minus_c);
  Store(m.alpha[1], (m.QR - s * c) / kPi / one_minus_c);
  Store(m.alpha[2], (s - Sin(3 * m.QR) / 3) / (2 * kPi) / one_minus_c);
  Store(m.alpha[3], (Sin(2 * m.QR) / 2 - Sin(4 * m.QR) / 4) / (3 * kPi) / one_minus_c);
  Store(m.gamma[0], (s - m.QR * c) / kPi);
  Store(m.gamma[1], (m.QR - s * c) / kPi);
  Store(m.gamma[2], (s - Sin(3 * m.QR) / 3) / (2 * kPi));
  Store(m.gamma[3], (Sin(2 * m.QR) / 2 - Sin(4 * m.QR) / 4) / (3 * kPi));
}

void AngularFrequency() {
  CalculationStep("step 3 (W)");
  Store(M().W, kPi * P().FV);
}

void ShuntResistance() {
  CalculationStep("step 4 (RP)");
  const long double reactance = P().N * M().W * P().C1;
  Store(M().RP, P().RK / Divisor(reactance * reactance, "(N*W*C1)^2"));
}

/// The utilisation needs D >= 0; otherwise the supply cannot give the power.
void CheckPowerReachable() {
  if (M().D >= 0.0L) return;
  MathError("the output power PN=" + ValueText(P().PN) +
            " W cannot be reached at the supply voltage U0=" + ValueText(P().U0) +
            " V with this transistor (D < 0 under the root of the voltage utilisation)");
}

void VoltageUtilisation() {
  CalculationStep("step 5 (voltage utilisation)");
  ParameterSet& p = P();
  ModeResults& m = M();
  m.XS = p.SG * m.RP * AlphaN();
  const long double alpha_n = Divisor(AlphaN(), "alphaN");
  m.D = 1 - (1 + 1 / Divisor(m.XS, "XS = SG*RP*alphaN")) * p.PN * 8 / p.SG / alpha_n / p.U0 / p.U0;
  CheckPowerReachable();
  Store(m.xi, (1 + Sqrt(m.D)) * 0.5f / Divisor(1 + 1 / m.XS, "1 + 1/XS"));
}

void VoltageAndAmplitude() {
  CalculationStep("step 6 (UK, IN)");
  Store(M().UK, M().xi * P().U0);
  Store(M().IN, P().PN * 2 / Divisor(M().UK, "UK"));
}

void CollectorCurrents() {
  CalculationStep("step 8 (collector currents)");
  ModeResults& m = M();
  Store(m.IKN, (m.RL / Divisor(m.RP, "RP") + 1) * m.IN);
  Store(m.IM, m.IKN / Divisor(AlphaN(), "alphaN"));
  Store(m.IK, m.IM * m.alpha[0]);
}

void CurrentCheck() {
  if (M().IM > P().IR) StopProgram("ТОК КОЛЛЕКТОРА В ИМПУЛЬСЕ ПРЕВЫШАЕТ ДОПУСТИМЫЙ"_cp866);
}

void FirstHarmonic() {
  CalculationStep("step 10 (WT, IK1)");
  ModeResults& m = M();
  Store(m.WT, kPi * P().FG * 2);
  Store(m.IK1, m.alpha[1] * m.IKN / Divisor(AlphaN(), "alphaN"));
}

void Excitation() {
  CalculationStep("step 11 (IA, KI)");
  ModeResults& m = M();
  const long double ratio = m.W / Divisor(m.WT, "WT") / Divisor(m.gamma[1], "gamma1");
  Store(m.IA, m.IK1 * Sqrt(1 + ratio * ratio));
  Store(m.KI, m.IN / Divisor(m.IA, "IA"));
}

void EmitterPeakVoltage() {
  CalculationStep("step 12 (UA)");
  ModeResults& m = M();
  const long double c = Cos(m.QR);
  Store(m.UA, P().U - (1 + c) * m.IKN / Divisor(GammaN() * m.WT * P().C2, "gammaN*WT*C2"));
}

void Slopes() {
  CalculationStep("step 13 (SJ, RD, SE)");
  ParameterSet& p = P();
  ModeResults& m = M();
  Store(m.SJ, m.IM * 21.25f / Divisor(1 + 0.00366f * p.T, "1 + 0.00366*T"));
  Store(m.RD, p.H / Divisor(m.SJ, "SJ"));
  Store(m.SE, p.H / Divisor((p.H + 1) * p.RA + p.RB + m.RD, "(H+1)*RA + RB + RD"));
}

void BaseBias() {
  CalculationStep("step 14 (UE, G0, UB)");
  ParameterSet& p = P();
  ModeResults& m = M();
  const long double c = Cos(m.QR);
  Store(m.UE, m.IKN / Divisor(GammaN() * m.WT * p.C2, "gammaN*WT*C2"));
  Store(m.G0, (1 - m.WT * p.C2 / Divisor(m.SE, "SE")) * m.gamma[0]);
  Store(m.UB, p.U - (m.G0 + c) * m.UE);
}

void FrequencyFactorAndSelfBias() {
  CalculationStep("step 15 (GF, B)");
  ModeResults& m = M();
  Store(m.GF, m.gamma[1] * m.WT / Divisor(m.W, "W"));
  Store(m.B, -m.UB / Divisor(m.IK, "IK"));
}

void InputImpedance() {
  CalculationStep("step 16 (R1, X1)");
  ParameterSet& p = P();
  ModeResults& m = M();
  const long double g = m.gamma[1] * m.WT;
  const long double gf_squared = m.GF * m.GF;
  const long double active =
      (1 - m.gamma[1]) * gf_squared / Divisor(p.C2 * g, "C2*gamma1*WT") - p.L3 * g + p.RB;
  Store(m.R1, active / (1 + gf_squared) + p.RA);
  const long double reactive =
      m.W * p.L3 - (1 - m.gamma[1]) / Divisor(m.W * p.C2, "W*C2") + p.RB * m.GF;
  Store(m.X1, reactive / (1 + gf_squared) + m.W * p.L2);
}

void EnergyBalance() {
  CalculationStep("step 17 (energy balance)");
  ParameterSet& p = P();
  ModeResults& m = M();
  Store(m.P0, m.IK * p.U0);
  Store(m.NK, p.PN / Divisor(m.P0, "P0"));
  Store(m.KP, m.KI * m.KI * m.RL / Divisor(m.R1, "R1"));
  Store(m.PV, p.PN / Divisor(m.KP, "KP"));
  Store(m.PP, m.P0 - p.PN + m.PV);
}

void CollectorLoad() {
  CalculationStep("step 18 (collector load)");
  ParameterSet& p = P();
  ModeResults& m = M();
  const long double mw = p.N * m.W;
  Store(m.XL, (1 - mw * mw * p.C1 * p.L3) * p.N * (m.RL * m.RL) * m.W * p.C1 - p.L3 * mw);
  const long double mcr = mw * p.C1 * m.RL;
  Store(m.RN, (m.XL * m.XL + m.RL * m.RL) / Divisor(mcr * mcr * m.RL + 1, "(M*C1*RL)^2*RL + 1"));
  Store(m.XN, m.RN * m.RL / Divisor(m.XL, "XL"));
}

}  // namespace

void CutOffAngle() {
  CalculationStep("step 1 (QR)");
  Store(M().QR, P().Q * kPi / 180);
}

void CalculateVoltageAndAmplitude() {
  ClearFaults();
  CutOffAngle();
  HarmonicCoefficients();
  AngularFrequency();
  ShuntResistance();
  VoltageUtilisation();
  VoltageAndAmplitude();
}

void CalculateFromAmplitude() {
  CollectorCurrents();
  CurrentCheck();
  FirstHarmonic();
  Excitation();
  EmitterPeakVoltage();
  Slopes();
  BaseBias();
  FrequencyFactorAndSelfBias();
  InputImpedance();
  EnergyBalance();
  CollectorLoad();
}

void CalculateMode() {
  CalculateVoltageAndAmplitude();
  AmplitudeDialogue();
  CalculateFromAmplitude();
}
