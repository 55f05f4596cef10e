// The stage calculation in common-base connection, steps CB01 to CB18.
#include "console/formula.h"
#include "mwstage/core.h"
#include "mwstage/stage_steps.h"

namespace mwstage {

using kit::AtStep;
using kit::Shown;
using kit::Sqrt;
using kit::Square;

namespace {

/// FR, and QB from RL and γ1 of the previous calculation when FR is not above 1.
void FrequencyCheck(StageWork& w) {
  const TransistorParameters& t = w.t;
  StageResults& r = w.r;
  r.FR = w.F / t.F1;
  if (r.FR > 1.0f) {
    w.Warn(Warning::ChangeFrequency);
    return;
  }
  const kit::Single RL = w.carried.RL;
  const kit::Single gamma1 = w.carried.gamma1;
  r.QB = Sqrt(0.1f * w.PI * t.F1 * t.L2 * RL * gamma1 / (2 + 4 * w.PI * t.F1 * t.C1 * RL * gamma1));
  if (r.QB > 1.0f) w.Warn(Warning::ChangeFrequency);
}

void ExcitationCurrent(StageWork& w) {
  StageResults& r = w.r;
  r.IB = r.IK * Sqrt(1 + 1 / Square(r.gamma1));
  r.KI = r.IL / r.IB;
}

void InputResistance(StageWork& w) {
  const TransistorParameters& t = w.t;
  StageResults& r = w.r;
  const long double AC2 = ActiveCapacitanceFactor(w);
  const long double AC1 = TotalCapacitanceFactor(w);
  r.RA = AC2 * t.R1 - AC1 * 2 * w.PI * t.F1 * t.L2 * r.gamma1;
  r.GF = r.gamma1 * t.F1 / w.F;
  r.XE = (1 - r.gamma1) / (2 * w.PI * w.F * t.C3);
  r.RIN = (r.RA + r.XE * r.GF) / (1 + Square(r.GF)) + t.R3;
}

/// A negative RIN: the warning with RST, and RIN for a gain of 10. A fault of RST belongs
/// right after the warning's label, where the number would stand.
void SelfExcitation(StageWork& w) {
  StageResults& r = w.r;
  if (!(r.RIN < 0.0f)) return;
  w.Warn(Warning::SelfExcitation);
  w.fault_place = FaultPlace::SelfExcitationLabel;
  w.out.RST = Shown(2 * w.P1 / (10 * Square(r.IB)) - r.RIN);
  w.fault_place = FaultPlace::Calculation;
  r.RIN = 2 * w.P1 / (10 * Square(r.IB));
}

void InputReactance(StageWork& w) {
  const TransistorParameters& t = w.t;
  StageResults& r = w.r;
  const long double AC2 = ActiveCapacitanceFactor(w);
  const long double AC1 = TotalCapacitanceFactor(w);
  r.XA = AC1 * 2 * w.PI * w.F * t.L2 + AC2 * t.R1 * r.GF;
  r.XIN = (r.XA - r.XE) / (1 + Square(r.GF)) + 2 * w.PI * w.F * t.L1;
}

void CommonBaseSteps(StageWork& w) {
  AtStep("CB01");
  w.PI = kCommonBasePi;
  AtStep("CB02");
  FrequencyCheck(w);
  AtStep("CB03");
  CutOffVoltage(w);
  AtStep("CB04");
  LossResistance(w);
  AtStep("CB05");
  if (!AdjustSupplyVoltage(w)) kit::RaiseFault(kit::ErrorNumber::Overflow);
  AtStep("CB06");
  RegimeStress(w);
  AtStep("CB07");
  CollectorVoltage(w);
  AtStep("CB08");
  CollectorCurrents(w);
  AtStep("CB09");
  Transconductance(w);
  AtStep("CB10");
  HarmonicCoefficient(w);
  AtStep("CB11");
  CutOffAngle(w);
  AtStep("CB12");
  ExcitationCurrent(w);
  AtStep("CB13");
  BaseVoltage(w);
  AtStep("CB14");
  InputResistance(w);
  AtStep("CB15");
  SelfExcitation(w);
  AtStep("CB16");
  InputReactance(w);
  AtStep("CB17");
  EnergyBalance(w);
  AtStep("CB18");
  CollectorLoad(w);
}

}  // namespace

StageOutcome CommonBaseCalculation(const StageInputs& inputs) {
  return RunCalculation(inputs, Scheme::CommonBase, CommonBaseSteps);
}

}  // namespace mwstage
