/*
 * Computes the multiplier mode as a chain of small steps that share one Calculation: each reads
 * the parameter set and what earlier steps stored in the mode, then stores its own results there.
 * Intermediate values stay in long double. A step first names itself to the guard, then passes its
 * risky divisors and its results through it, so a fault is raised with the step already set. The
 * order of calls is therefore part of the calculation, and moving a step makes it read old or
 * empty values.
 */
#include "mwmult/calculation.h"

#include <cstddef>

using kit::Cos;
using kit::Sin;
using kit::Single;
using kit::Sqrt;

namespace mwmult {

namespace {

/// alpha and gamma of the harmonic N (N is 1..3 here: the refusals come first).
Single AlphaN(const Calculation& c) { return c.m.alpha[static_cast<std::size_t>(c.p.N)]; }
Single GammaN(const Calculation& c) { return c.m.gamma[static_cast<std::size_t>(c.p.N)]; }

// Each alpha is the gamma of the same index divided by 1 - cos QR, a divisor that vanishes at a
// zero angle and so is checked before anything is stored. At 90 degrees alpha0 = 1/PI = 0.318,
// alpha1 = 0.5 and alpha2 = (1 + 1/3)/(2*PI) = 0.212, while alpha3 nearly cancels out.
void HarmonicCoefficients(Calculation& c) {
  c.guard.At(Step::HarmonicCoefficients);
  ModeResults& m = c.m;
  Guard& g = c.guard;
  const long double cq = Cos(m.QR);
  const long double s = Sin(m.QR);
  const long double one_minus_c = g.Divisor(1 - cq, "1 - cos QR");
  g.Store(m.alpha[0], (s - m.QR * cq) / kPi / one_minus_c);
  g.Store(m.alpha[1], (m.QR - s * cq) / kPi / one_minus_c);
  g.Store(m.alpha[2], (s - Sin(3 * m.QR) / 3) / (2 * kPi) / one_minus_c);
  g.Store(m.alpha[3], (Sin(2 * m.QR) / 2 - Sin(4 * m.QR) / 4) / (3 * kPi) / one_minus_c);
  g.Store(m.gamma[0], (s - m.QR * cq) / kPi);
  g.Store(m.gamma[1], (m.QR - s * cq) / kPi);
  g.Store(m.gamma[2], (s - Sin(3 * m.QR) / 3) / (2 * kPi));
  g.Store(m.gamma[3], (Sin(2 * m.QR) / 2 - Sin(4 * m.QR) / 4) / (3 * kPi));
}

void AngularFrequency(Calculation& c) {
  c.guard.At(Step::AngularFrequency);
  c.guard.Store(c.m.W, kPi * c.p.FV);
}

void ShuntResistance(Calculation& c) {
  c.guard.At(Step::ShuntResistance);
  const long double reactance = c.p.N * c.m.W * c.p.C1;
  c.guard.Store(c.m.RP, c.p.RK / c.guard.Divisor(reactance * reactance, "(N*W*C1)^2"));
}

void VoltageUtilisation(Calculation& c) {
  c.guard.At(Step::VoltageUtilisation);
  const ParameterSet& p = c.p;
  ModeResults& m = c.m;
  Guard& g = c.guard;
  m.XS = p.SG * m.RP * AlphaN(c);
  const long double alpha_n = g.Divisor(AlphaN(c), "alphaN");
  m.D =
      1 - (1 + 1 / g.Divisor(m.XS, "XS = SG*RP*alphaN")) * p.PN * 8 / p.SG / alpha_n / p.U0 / p.U0;
  // The utilisation needs D >= 0; otherwise the supply cannot give the power.
  if (m.D < 0.0L) g.Fail(MathFault::PowerUnreachable);
  g.Store(m.xi, (1 + Sqrt(m.D)) * 0.5f / g.Divisor(1 + 1 / m.XS, "1 + 1/XS"));
}

// IN follows from PN = UK*IN/2, so UK is stored first: xi = 0.934 with U0 = 28 gives UK = 26.15,
// and PN = 5 then gives IN = 0.382.
void VoltageAndAmplitude(Calculation& c) {
  c.guard.At(Step::VoltageAndAmplitude);
  c.guard.Store(c.m.UK, c.m.xi * c.p.U0);
  c.guard.Store(c.m.IN, c.p.PN * 2 / c.guard.Divisor(c.m.UK, "UK"));
}

// WT is stored here for the steps after it. IK1 rescales the N-th harmonic by alpha1/alphaN, so
// for N = 1 it is IKN itself.
void FirstHarmonic(Calculation& c) {
  c.guard.At(Step::FirstHarmonic);
  ModeResults& m = c.m;
  c.guard.Store(m.WT, kPi * c.p.FG * 2);
  c.guard.Store(m.IK1, m.alpha[1] * m.IKN / c.guard.Divisor(AlphaN(c), "alphaN"));
}

// IA is never smaller in magnitude than IK1, since the root is at least 1. KI uses the IN held in
// the mode, which may be one the user typed.
void Excitation(Calculation& c) {
  c.guard.At(Step::Excitation);
  ModeResults& m = c.m;
  Guard& g = c.guard;
  const long double ratio = m.W / g.Divisor(m.WT, "WT") / g.Divisor(m.gamma[1], "gamma1");
  g.Store(m.IA, m.IK1 * Sqrt(1 + ratio * ratio));
  g.Store(m.KI, m.IN / g.Divisor(m.IA, "IA"));
}

void EmitterPeakVoltage(Calculation& c) {
  c.guard.At(Step::EmitterPeakVoltage);
  ModeResults& m = c.m;
  const long double cq = Cos(m.QR);
  c.guard.Store(
      m.UA, c.p.U - (1 + cq) * m.IKN / c.guard.Divisor(GammaN(c) * m.WT * c.p.C2, "gammaN*WT*C2"));
}

// Each value feeds the next. With IM = 2.775, T = 60, H = 30, RA = 0.3 and RB = 1, SJ is about
// 48.4, RD = 30/48.4 = 0.62 and SE = 30/(9.3 + 1 + 0.62) = 2.75.
void Slopes(Calculation& c) {
  c.guard.At(Step::Slopes);
  const ParameterSet& p = c.p;
  ModeResults& m = c.m;
  Guard& g = c.guard;
  g.Store(m.SJ, m.IM * 21.25f / g.Divisor(1 + 0.00366f * p.T, "1 + 0.00366*T"));
  g.Store(m.RD, p.H / g.Divisor(m.SJ, "SJ"));
  g.Store(m.SE, p.H / g.Divisor((p.H + 1) * p.RA + p.RB + m.RD, "(H+1)*RA + RB + RD"));
}

// Needs SE from Slopes. UE is the same quotient that EmitterPeakVoltage multiplies by 1 + cos QR.
void BaseBias(Calculation& c) {
  c.guard.At(Step::BaseBias);
  const ParameterSet& p = c.p;
  ModeResults& m = c.m;
  Guard& g = c.guard;
  const long double cq = Cos(m.QR);
  g.Store(m.UE, m.IKN / g.Divisor(GammaN(c) * m.WT * p.C2, "gammaN*WT*C2"));
  g.Store(m.G0, (1 - m.WT * p.C2 / g.Divisor(m.SE, "SE")) * m.gamma[0]);
  g.Store(m.UB, p.U - (m.G0 + cq) * m.UE);
}

// GF is the reciprocal of the ratio used in Excitation; InputImpedance reads it next.
void SelfBias(Calculation& c) {
  c.guard.At(Step::SelfBias);
  ModeResults& m = c.m;
  c.guard.Store(m.GF, m.gamma[1] * m.WT / c.guard.Divisor(m.W, "W"));
  c.guard.Store(m.B, -m.UB / c.guard.Divisor(m.IK, "IK"));
}

// Both parts are divided by 1 + GF^2, which is at least 1 and so needs no guard; RA and W*L2 are
// added after that division.
void InputImpedance(Calculation& c) {
  c.guard.At(Step::InputImpedance);
  const ParameterSet& p = c.p;
  ModeResults& m = c.m;
  Guard& g = c.guard;
  const long double gw = m.gamma[1] * m.WT;
  const long double gf_squared = m.GF * m.GF;
  const long double active =
      (1 - m.gamma[1]) * gf_squared / g.Divisor(p.C2 * gw, "C2*gamma1*WT") - p.L3 * gw + p.RB;
  g.Store(m.R1, active / (1 + gf_squared) + p.RA);
  const long double reactive =
      m.W * p.L3 - (1 - m.gamma[1]) / g.Divisor(m.W * p.C2, "W*C2") + p.RB * m.GF;
  g.Store(m.X1, reactive / (1 + gf_squared) + m.W * p.L2);
}

// Depends on KI from Excitation and R1 from InputImpedance. With IK = 0.883, U0 = 28 and PN = 5,
// P0 is about 24.7 and NK about 0.20.
void EnergyBalance(Calculation& c) {
  c.guard.At(Step::EnergyBalance);
  const ParameterSet& p = c.p;
  ModeResults& m = c.m;
  Guard& g = c.guard;
  g.Store(m.P0, m.IK * p.U0);
  g.Store(m.NK, p.PN / g.Divisor(m.P0, "P0"));
  g.Store(m.KP, m.KI * m.KI * m.RL / g.Divisor(m.R1, "R1"));
  g.Store(m.PV, p.PN / g.Divisor(m.KP, "KP"));
  g.Store(m.PP, m.P0 - p.PN + m.PV);
}

void CollectorLoad(Calculation& c) {
  c.guard.At(Step::CollectorLoad);
  const ParameterSet& p = c.p;
  ModeResults& m = c.m;
  Guard& g = c.guard;
  const long double mw = p.N * m.W;
  g.Store(m.XL, (1 - mw * mw * p.C1 * p.L3) * p.N * (m.RL * m.RL) * m.W * p.C1 - p.L3 * mw);
  const long double mcr = mw * p.C1 * m.RL;
  g.Store(m.RN,
          (m.XL * m.XL + m.RL * m.RL) / g.Divisor(mcr * mcr * m.RL + 1, "(M*C1*RL)^2*RL + 1"));
  g.Store(m.XN, m.RN * m.RL / g.Divisor(m.XL, "XL"));
}

}  // namespace

void CutOffAngle(Calculation& c) {
  c.guard.At(Step::CutOffAngle);
  c.guard.Store(c.m.QR, c.p.Q * kPi / 180);
}

void CalculateVoltageAndAmplitude(Calculation& c) {
  CutOffAngle(c);
  HarmonicCoefficients(c);
  AngularFrequency(c);
  ShuntResistance(c);
  VoltageUtilisation(c);
  VoltageAndAmplitude(c);
}

bool LoadWithinShunt(Calculation& c) {
  c.guard.At(Step::LoadResistance);
  if (c.m.IN == 0.0f) return false;
  c.guard.Store(c.m.RL, c.m.UK / c.m.IN);
  return c.m.RL <= c.m.RP;
}

// Needs the RL that LoadWithinShunt stores. With RL = 68.4, RP = 126.7, IN = 0.382 and alphaN =
// 0.2122, IKN is about 0.589 and IM about 2.78.
void CollectorCurrents(Calculation& c) {
  c.guard.At(Step::CollectorCurrents);
  ModeResults& m = c.m;
  c.guard.Store(m.IKN, (m.RL / c.guard.Divisor(m.RP, "RP") + 1) * m.IN);
  c.guard.Store(m.IM, m.IKN / c.guard.Divisor(AlphaN(c), "alphaN"));
  c.guard.Store(m.IK, m.IM * m.alpha[0]);
}

bool PulseCurrentExceeded(const Calculation& c) { return c.m.IM > c.p.IR; }

void CalculateFromFirstHarmonic(Calculation& c) {
  FirstHarmonic(c);
  Excitation(c);
  EmitterPeakVoltage(c);
  Slopes(c);
  BaseBias(c);
  SelfBias(c);
  InputImpedance(c);
  EnergyBalance(c);
  CollectorLoad(c);
}

}  // namespace mwmult
