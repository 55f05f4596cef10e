#include "mwstage/common_base.h"

#include "console/console.h"
#include "console/formula.h"
#include "mwstage/run_state.h"
#include "mwstage/stage_steps.h"

using namespace kit;

namespace {


void ChangeFrequencyWarning() {
  PrintText("ИЗМЕНИТЕ РАБОЧУЮ ЧАСТОТУ"_cp866, Ending::EndLine);
}

/// FR, and QB from RL and γ1 of the previous calculation when FR is not above 1.
void FrequencyCheck() {
  const RunState& s = State();
  const TransistorParameters& t = s.transistor;
  StageResults& r = State().stage;
  r.FR = s.F / t.F1;
  if (r.FR > 1.0f) {
    ChangeFrequencyWarning();
    return;
  }
  r.QB = Sqrt(0.1f * s.PI * t.F1 * t.L2 * r.RL * r.gamma1 /
              (2 + 4 * s.PI * t.F1 * t.C1 * r.RL * r.gamma1));
  if (r.QB > 1.0f) ChangeFrequencyWarning();
}

void ExcitationCurrent() {
  StageResults& r = State().stage;
  r.IB = r.IK * Sqrt(1 + 1 / Square(r.gamma1));
  r.KI = r.IL / r.IB;
}

void InputResistance() {
  const RunState& s = State();
  const TransistorParameters& t = s.transistor;
  StageResults& r = State().stage;
  const long double AC2 = ActiveCapacitanceFactor();
  const long double AC1 = TotalCapacitanceFactor();
  r.RA = AC2 * t.R1 - AC1 * 2 * s.PI * t.F1 * t.L2 * r.gamma1;
  r.GF = r.gamma1 * t.F1 / s.F;
  r.XE = (1 - r.gamma1) / (2 * s.PI * s.F * t.C3);
  r.RIN = (r.RA + r.XE * r.GF) / (1 + Square(r.GF)) + t.R3;
}

/// A negative RIN: the warning with RST (the line stays open), and RIN for a gain of 10.
void SelfExcitation() {
  const RunState& s = State();
  StageResults& r = State().stage;
  if (!(r.RIN < 0.0f)) return;
  PrintText("САМОВОЗБУЖДЕНИЕ, RST="_cp866, Ending::Stay);
  PrintNumber(Shown(2 * s.P1 / (10 * Square(r.IB)) - r.RIN), Ending::Stay);
  r.RIN = 2 * s.P1 / (10 * Square(r.IB));
}

void InputReactance() {
  const RunState& s = State();
  const TransistorParameters& t = s.transistor;
  StageResults& r = State().stage;
  const long double AC2 = ActiveCapacitanceFactor();
  const long double AC1 = TotalCapacitanceFactor();
  r.XA = AC1 * 2 * s.PI * s.F * t.L2 + AC2 * t.R1 * r.GF;
  r.XIN = (r.XA - r.XE) / (1 + Square(r.GF)) + 2 * s.PI * s.F * t.L1;
}

}  // namespace

void CommonBaseCalculation() {
  AtStep("CB01");
  State().PI = 3.1415927f;
  AtStep("CB02");
  FrequencyCheck();
  AtStep("CB03");
  CutOffVoltage();
  AtStep("CB04");
  LossResistance();
  AtStep("CB05");
  if (!AdjustSupplyVoltage()) RunTimeError(ErrorNumber::Overflow, "CB05");
  AtStep("CB06");
  RegimeStress();
  AtStep("CB07");
  CollectorVoltage();
  AtStep("CB08");
  CollectorCurrents();
  AtStep("CB09");
  Transconductance();
  AtStep("CB10");
  HarmonicCoefficient();
  AtStep("CB11");
  CutOffAngle();
  AtStep("CB12");
  ExcitationCurrent();
  AtStep("CB13");
  BaseVoltage();
  AtStep("CB14");
  InputResistance();
  AtStep("CB15");
  SelfExcitation();
  AtStep("CB16");
  InputReactance();
  AtStep("CB17");
  EnergyBalance();
  AtStep("CB18");
  CollectorLoad();
}
