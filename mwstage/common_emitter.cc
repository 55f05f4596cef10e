#include "mwstage/common_emitter.h"

#include "console/console.h"
#include "console/formula.h"
#include "mwstage/run_state.h"
#include "mwstage/stage_steps.h"

using namespace kit;

namespace {


/// The gain estimate at F; π keeps its present value here.
void GainCheck() {
  const RunState& s = State();
  const TransistorParameters& t = s.transistor;
  StageResults& r = State().stage;
  r.KP = t.K1 * Square(t.F2 / s.F);
  if (r.KP < 4.0f) PrintText("МАЛА ГРАНИЧНАЯ ЧАСТОТА"_cp866, Ending::EndLine);
}

void ExcitationCurrent() {
  const RunState& s = State();
  const TransistorParameters& t = s.transistor;
  StageResults& r = State().stage;
  r.IB = (r.IK * (r.GB / r.GA + 2 * s.PI * t.F1 * t.C1 * r.RE) -
          2 * s.PI * t.F1 * t.C3 * (t.U4 - t.U3) / r.GA) *
         s.F / t.F1;
  r.KI = r.IL / r.IB;
}

/// RIN and XIN, used as computed whatever their sign.
void InputImpedance() {
  const RunState& s = State();
  const TransistorParameters& t = s.transistor;
  StageResults& r = State().stage;
  const long double AC2 = ActiveCapacitanceFactor();
  const long double AC1 = TotalCapacitanceFactor();
  r.RA = AC2 * t.R1 + 2 * s.PI * t.F1 * t.L1 * r.gamma1 + t.R3;
  r.RIN = r.RA / AC1;
  r.XA = 2 * s.PI * s.F * t.L1 - (1 - r.gamma1) * s.PI * s.F * t.C3 / 2 -
         t.R3 * r.gamma1 * t.F1 / s.F;
  r.XIN = r.XA / AC1 + 2 * s.PI * s.F * t.L2;
}

}  // namespace

void CommonEmitterCalculation() {
  AtStep("CE01");
  GainCheck();
  AtStep("CE02");
  CutOffVoltage();
  AtStep("CE03");
  LossResistance();
  if (!AdjustSupplyVoltage()) RunTimeError(ErrorNumber::Overflow, "CE03");
  RegimeStress();
  CollectorVoltage();
  CollectorCurrents();
  Transconductance();
  HarmonicCoefficient();
  CutOffAngle();
  AtStep("CE04");
  ExcitationCurrent();
  AtStep("CE05");
  BaseVoltage();
  AtStep("CE06");
  InputImpedance();
  AtStep("CE07");
  EnergyBalance();
  AtStep("CE08");
  CollectorLoad();
}
