// The stage calculation in common-emitter connection, steps CE01 to CE08.
#include "console/formula.h"
#include "mwstage/core.h"
#include "mwstage/stage_steps.h"

namespace mwstage {

using kit::Code;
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

/// Step CE03: the loss resistance, the supply, the collector voltage and currents, the
/// transconductance, the harmonic coefficient and the cut-off angle.
void CollectorSide(StageWork& w) {
  LossResistance(w);
  SupplyVoltage(w);
  RegimeStress(w);
  CollectorVoltage(w);
  CollectorCurrents(w);
  Transconductance(w);
  HarmonicCoefficient(w);
  CutOffAngle(w);
}

// The steps in order; π keeps the value the run holds.
// clang-format off
constexpr Step kCommonEmitterSteps[] = {
    {Code("CE01"), GainCheck},          {Code("CE02"), CutOffVoltage},
    {Code("CE03"), CollectorSide},      {Code("CE04"), ExcitationCurrent},
    {Code("CE05"), BaseVoltage},        {Code("CE06"), InputImpedance},
    {Code("CE07"), EnergyBalance},      {Code("CE08"), CollectorLoad},
};
// clang-format on

}  // namespace

StageOutcome CommonEmitterCalculation(const StageInputs& inputs) {
  return RunCalculation(inputs, Scheme::CommonEmitter, kCommonEmitterSteps);
}

}  // namespace mwstage
