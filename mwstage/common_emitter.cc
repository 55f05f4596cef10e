// The stage calculation in common-emitter connection, steps CE01 to CE08.
#include "console/formula.h"
#include "mwstage/core.h"
#include "mwstage/stage_steps.h"

namespace mwstage {

using kit::AtStep;
using kit::Square;

namespace {

/// The gain estimate at F; π keeps its present value here.
void GainCheck(StageWork& w) {
  const TransistorParameters& t = w.t;
  w.r.KP = t.K1 * Square(t.F2 / w.F);
  if (w.r.KP < 4.0f) w.Warn(Warning::LowBoundaryFrequency);
}

void ExcitationCurrent(StageWork& w) {
  const TransistorParameters& t = w.t;
  StageResults& r = w.r;
  r.IB = (r.IK * (r.GB / r.GA + 2 * w.PI * t.F1 * t.C1 * r.RE) -
          2 * w.PI * t.F1 * t.C3 * (t.U4 - t.U3) / r.GA) *
         w.F / t.F1;
  r.KI = r.IL / r.IB;
}

/// RIN and XIN, used as computed whatever their sign.
void InputImpedance(StageWork& w) {
  const TransistorParameters& t = w.t;
  StageResults& r = w.r;
  const long double AC2 = ActiveCapacitanceFactor(w);
  const long double AC1 = TotalCapacitanceFactor(w);
  r.RA = AC2 * t.R1 + 2 * w.PI * t.F1 * t.L1 * r.gamma1 + t.R3;
  r.RIN = r.RA / AC1;
  r.XA =
      2 * w.PI * w.F * t.L1 - (1 - r.gamma1) * w.PI * w.F * t.C3 / 2 - t.R3 * r.gamma1 * t.F1 / w.F;
  r.XIN = r.XA / AC1 + 2 * w.PI * w.F * t.L2;
}

void CommonEmitterSteps(StageWork& w) {
  AtStep("CE01");
  GainCheck(w);
  AtStep("CE02");
  CutOffVoltage(w);
  AtStep("CE03");
  LossResistance(w);
  if (!AdjustSupplyVoltage(w)) kit::RaiseFault(kit::ErrorNumber::Overflow);
  RegimeStress(w);
  CollectorVoltage(w);
  CollectorCurrents(w);
  Transconductance(w);
  HarmonicCoefficient(w);
  CutOffAngle(w);
  AtStep("CE04");
  ExcitationCurrent(w);
  AtStep("CE05");
  BaseVoltage(w);
  AtStep("CE06");
  InputImpedance(w);
  AtStep("CE07");
  EnergyBalance(w);
  AtStep("CE08");
  CollectorLoad(w);
}

}  // namespace

StageOutcome CommonEmitterCalculation(const StageInputs& inputs) {
  return RunCalculation(inputs, Scheme::CommonEmitter, CommonEmitterSteps);
}

}  // namespace mwstage
