#include "mwstage/stage_steps.h"

#include <cmath>

#include "console/formula.h"

namespace mwstage {

using kit::Abs;
using kit::AtStep;
using kit::Cos;
using kit::Single;
using kit::Sqrt;
using kit::Square;

namespace {

/// D = 1 - 16·P1·(1 + 2/(S1·RP)) / (S1·U0²) at the supply voltage U0.
long double Discriminant(const StageWork& w, Single U0) {
  return 1 - 16 * w.P1 * (1 + 2 / (w.t.S1 * w.r.RP)) / (w.t.S1 * Square(U0));
}

}  // namespace

StageWork::StageWork(const StageInputs& inputs, StageOutcome& outcome)
    : F(inputs.F),
      P1(inputs.P1),
      carried(inputs.carried),
      out(outcome),
      t(outcome.transistor),
      r(outcome.results),
      PI(outcome.PI) {
  out.transistor = inputs.transistor;
  out.PI = inputs.carried.PI;
}

void StageWork::Warn(Warning warning) {
  out.warning_list[static_cast<std::size_t>(out.warning_count)] = warning;
  ++out.warning_count;
}

void CutOffVoltage(StageWork& w) { w.t.U3 = 0.7f; }

void LossResistance(StageWork& w) { w.r.RP = w.t.R2 / Square(2 * w.PI * w.F * w.t.C1); }

namespace {

// The raise can take millions of steps for absurd data, so it runs on plain singles rounded
// exactly as stored ones, and the voltage it stops at is then stored through the checked path.
// A step whose D is not a finite single (U0 reaching 0, say) ends the loop at once, and the
// checked store of that D reports the fault. False when the raise would never end.
bool AdjustSupplyVoltage(StageWork& w) {
  TransistorParameters& t = w.t;
  w.r.D = Discriminant(w, t.U0);
  float supply = t.U0;
  float discriminant = w.r.D;
  while (discriminant < 0.0f && std::isfinite(discriminant)) {
    const float raised = static_cast<float>(supply + 1.0L);
    if (raised == supply) {
      t.U0 = supply;
      return false;
    }
    supply = raised;
    discriminant = static_cast<float>(Discriminant(w, supply));
    w.out.supply_raised = true;
  }
  t.U0 = supply;
  w.r.D = Discriminant(w, t.U0);
  return true;
}

}  // namespace

void SupplyVoltage(StageWork& w) {
  if (!AdjustSupplyVoltage(w)) kit::RaiseFault(kit::ErrorNumber::Overflow);
}

void RegimeStress(StageWork& w) {
  w.r.xi = (0.5f + 0.5f * Sqrt(w.r.D)) / (1 + 2 / (w.t.S1 * w.r.RP));
}

void CollectorVoltage(StageWork& w) {
  const TransistorParameters& t = w.t;
  StageResults& r = w.r;
  r.UK = r.xi * t.U0;
  if (t.U0 + r.UK >= t.U1) {
    if (t.U0 + r.UK > t.U1) r.UK = t.U1 - t.U0;
    w.Warn(Warning::CriticalRegimeUnreachable);
  }
}

void CollectorCurrents(StageWork& w) {
  StageResults& r = w.r;
  r.IL = 2 * w.P1 / r.UK;
  r.RL = r.UK / r.IL;
  r.RE = r.RL * r.RP / (r.RL + r.RP);
  r.IK = (1 + r.RL / r.RP) * r.IL;
}

void Transconductance(StageWork& w) {
  const TransistorParameters& t = w.t;
  StageResults& r = w.r;
  r.SJ = 42.5f * r.IK / (1 + 0.00366f * t.T);
  r.RD = t.H / r.SJ;
  r.SE = t.H / (t.R1 + r.RD + (t.H + 1) * t.R3);
}

void HarmonicCoefficient(StageWork& w) {
  const TransistorParameters& t = w.t;
  StageResults& r = w.r;
  r.GA = 0.65f + 0.3f * w.PI * t.F1 * t.C3 / r.SE;
  r.GB = 0.67f + 2 * w.PI * t.F1 * t.C3 / r.SE;
  r.gamma1 = r.GA / (r.GB - 2 * w.PI * t.F1 * t.C3 * (t.U4 - t.U3) / r.IK);
}

void CutOffAngle(StageWork& w) {
  StageResults& r = w.r;
  r.G1 = 2.07f - r.gamma1;
  r.theta = 90 + 100 * (r.gamma1 - 0.5f);
  r.cos_theta = Cos(r.theta * w.PI / 180);
}

void BaseVoltage(StageWork& w) {
  const TransistorParameters& t = w.t;
  StageResults& r = w.r;
  r.UB = t.U3 - r.IK * (1 + r.cos_theta) / (2 * w.PI * t.F1 * t.C3 * r.gamma1);
  if (Abs(r.UB) > t.U2) w.Warn(Warning::BaseVoltage);
}

long double TotalCapacitanceFactor(const StageWork& w) {
  return 1 + 2 * w.PI * w.t.F1 * w.t.C1 * w.r.RE * w.r.gamma1;
}

long double ActiveCapacitanceFactor(const StageWork& w) {
  return 1 + 2 * w.PI * w.t.F1 * w.t.C2 * w.r.RE * w.r.gamma1;
}

void EnergyBalance(StageWork& w) {
  StageResults& r = w.r;
  r.KP = Square(r.KI) * r.RL / r.RIN;
  r.IK0 = r.IK / r.G1;
  r.P0 = r.IK0 * w.t.U0;
  r.eta = w.P1 / r.P0;
  r.PEX = w.P1 / r.KP;
  r.PD = r.PEX - w.P1 + r.P0;
  if (r.PD > w.t.P2) w.Warn(Warning::HeavyThermalRegime);
}

void CollectorLoad(StageWork& w) {
  const TransistorParameters& t = w.t;
  StageResults& r = w.r;
  const long double XL =
      2 * w.PI * w.F * t.C1 * Square(r.RL) * (1 - Square(2 * w.PI * w.F) * t.C1 * t.L3) -
      2 * w.PI * w.F * t.L3;
  r.RN = (Square(XL) + Square(r.RL)) / (r.RL * (1 + Square(2 * w.PI * t.F1 * t.C1 * r.RL)));
  r.XN = r.RN * r.RL / XL;
}

}  // namespace mwstage
