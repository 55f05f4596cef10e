#include "mwstage/stage_steps.h"

#include <cmath>

#include "console/console.h"
#include "console/formula.h"
#include "mwstage/run_state.h"

using namespace kit;

namespace {

/// D = 1 - 16·P1·(1 + 2/(S1·RP)) / (S1·U0²) at the supply voltage U0.
long double Discriminant(Single U0) {
  const TransistorParameters& t = State().transistor;
  const StageResults& r = State().stage;
  return 1 - 16 * State().P1 * (1 + 2 / (t.S1 * r.RP)) / (t.S1 * Square(U0));
}

}  // namespace

void CutOffVoltage() { State().transistor.U3 = 0.7f; }

void LossResistance() {
  const RunState& s = State();
  State().stage.RP = s.transistor.R2 / Square(2 * s.PI * s.F * s.transistor.C1);
}

// The raise can take millions of steps for absurd data, so it runs on plain singles rounded
// exactly as stored ones, and the voltage it stops at is then stored through the checked path.
// A step whose D is not a finite single (U0 reaching 0, say) ends the loop at once, and the
// checked store of that D reports the fault.
bool AdjustSupplyVoltage() {
  TransistorParameters& t = State().transistor;
  StageResults& r = State().stage;
  r.D = Discriminant(t.U0);
  float supply = t.U0;
  float discriminant = r.D;
  while (discriminant < 0.0f && std::isfinite(discriminant)) {
    const float raised = static_cast<float>(supply + 1.0L);
    if (raised == supply) {
      t.U0 = supply;
      return false;
    }
    supply = raised;
    discriminant = static_cast<float>(Discriminant(supply));
  }
  t.U0 = supply;
  r.D = Discriminant(t.U0);
  return true;
}

void RegimeStress() {
  const TransistorParameters& t = State().transistor;
  StageResults& r = State().stage;
  r.xi = (0.5f + 0.5f * Sqrt(r.D)) / (1 + 2 / (t.S1 * r.RP));
}

void CollectorVoltage() {
  const TransistorParameters& t = State().transistor;
  StageResults& r = State().stage;
  r.UK = r.xi * t.U0;
  if (t.U0 + r.UK >= t.U1) {
    if (t.U0 + r.UK > t.U1) r.UK = t.U1 - t.U0;
    PrintText("КРИТИЧЕСКАЯ НАПРЯЖЕННОСТЬ НЕДОСТИЖИМА"_cp866, Ending::EndLine);
  }
}

void CollectorCurrents() {
  StageResults& r = State().stage;
  r.IL = 2 * State().P1 / r.UK;
  r.RL = r.UK / r.IL;
  r.RE = r.RL * r.RP / (r.RL + r.RP);
  r.IK = (1 + r.RL / r.RP) * r.IL;
}

void Transconductance() {
  const TransistorParameters& t = State().transistor;
  StageResults& r = State().stage;
  r.SJ = 42.5f * r.IK / (1 + 0.00366f * t.T);
  r.RD = t.H / r.SJ;
  r.SE = t.H / (t.R1 + r.RD + (t.H + 1) * t.R3);
}

void HarmonicCoefficient() {
  const RunState& s = State();
  const TransistorParameters& t = s.transistor;
  StageResults& r = State().stage;
  r.GA = 0.65f + 0.3f * s.PI * t.F1 * t.C3 / r.SE;
  r.GB = 0.67f + 2 * s.PI * t.F1 * t.C3 / r.SE;
  r.gamma1 = r.GA / (r.GB - 2 * s.PI * t.F1 * t.C3 * (t.U4 - t.U3) / r.IK);
}

void CutOffAngle() {
  StageResults& r = State().stage;
  r.G1 = 2.07f - r.gamma1;
  r.theta = 90 + 100 * (r.gamma1 - 0.5f);
  r.cos_theta = Cos(r.theta * State().PI / 180);
}

void BaseVoltage() {
  const RunState& s = State();
  const TransistorParameters& t = s.transistor;
  StageResults& r = State().stage;
  r.UB = t.U3 - r.IK * (1 + r.cos_theta) / (2 * s.PI * t.F1 * t.C3 * r.gamma1);
  if (Abs(r.UB) > t.U2) {
    PrintText("НЕ ПРОХОДИТ ПО НАПРЯЖЕНИЮ НА БАЗЕ"_cp866, Ending::EndLine);
  }
}

long double TotalCapacitanceFactor() {
  const RunState& s = State();
  return 1 + 2 * s.PI * s.transistor.F1 * s.transistor.C1 * s.stage.RE * s.stage.gamma1;
}

long double ActiveCapacitanceFactor() {
  const RunState& s = State();
  return 1 + 2 * s.PI * s.transistor.F1 * s.transistor.C2 * s.stage.RE * s.stage.gamma1;
}

void EnergyBalance() {
  const RunState& s = State();
  StageResults& r = State().stage;
  r.KP = Square(r.KI) * r.RL / r.RIN;
  r.IK0 = r.IK / r.G1;
  r.P0 = r.IK0 * s.transistor.U0;
  r.eta = s.P1 / r.P0;
  r.PEX = s.P1 / r.KP;
  r.PD = r.PEX - s.P1 + r.P0;
  if (r.PD > s.transistor.P2) {
    PrintText("ТЯЖЕЛЫЙ ТЕПЛОВОЙ РЕЖИМ"_cp866, Ending::EndLine);
  }
}

void CollectorLoad() {
  const RunState& s = State();
  const TransistorParameters& t = s.transistor;
  StageResults& r = State().stage;
  const long double XL = 2 * s.PI * s.F * t.C1 * Square(r.RL) *
                             (1 - Square(2 * s.PI * s.F) * t.C1 * t.L3) -
                         2 * s.PI * s.F * t.L3;
  r.RN = (Square(XL) + Square(r.RL)) / (r.RL * (1 + Square(2 * s.PI * t.F1 * t.C1 * r.RL)));
  r.XN = r.RN * r.RL / XL;
}
