// The stage calculation in common-base connection, steps CB01 to CB18.
#include "console/formula.h"
#include "mwstage/core.h"
#include "mwstage/stage_steps.h"

namespace mwstage {

using kit::Code;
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

/// π as every common-base calculation sets it.
void CommonBasePi(StageWork& w) { w.PI = kCommonBasePi; }

// The steps in order.
// clang-format off
constexpr Step kCommonBaseSteps[] = {
    {Code("CB01"), CommonBasePi},        {Code("CB02"), FrequencyCheck},
    {Code("CB03"), CutOffVoltage},       {Code("CB04"), LossResistance},
    {Code("CB05"), SupplyVoltage},       {Code("CB06"), RegimeStress},
    {Code("CB07"), CollectorVoltage},    {Code("CB08"), CollectorCurrents},
    {Code("CB09"), Transconductance},    {Code("CB10"), HarmonicCoefficient},
    {Code("CB11"), CutOffAngle},         {Code("CB12"), ExcitationCurrent},
    {Code("CB13"), BaseVoltage},         {Code("CB14"), InputResistance},
    {Code("CB15"), SelfExcitation},      {Code("CB16"), InputReactance},
    {Code("CB17"), EnergyBalance},       {Code("CB18"), CollectorLoad},
};
// clang-format on

}  // namespace

StageOutcome CommonBaseCalculation(const StageInputs& inputs) {
  return RunCalculation(inputs, Scheme::CommonBase, kCommonBaseSteps);
}

}  // namespace mwstage
