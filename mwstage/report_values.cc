// The values of the report that are computed while it is shown, in the order of its lines.
#include "console/formula.h"
#include "mwstage/stage_steps.h"

namespace mwstage {

using kit::Abs;
using kit::AtStep;
using kit::Shown;

namespace {

/// Names the step and the report line of the value computed next.
void AtLine(StageWork& w, std::string_view step, ReportLine line) {
  AtStep(step);
  w.report_line = line;
}

}  // namespace

void ReportCalculation(StageWork& w) {
  const TransistorParameters& t = w.t;
  const StageResults& r = w.r;
  ReportValues& v = w.out.report;
  w.fault_place = FaultPlace::Report;
  AtLine(w, "RP02", ReportLine::OutputPower);
  v.output_power = Shown(r.PEX * r.KP);
  AtLine(w, "RP10", ReportLine::CollectorReserve);
  v.collector_reserve = Shown(t.U1 / (r.xi * t.U0 + t.U0));
  AtLine(w, "RP11", ReportLine::BaseReserve);
  v.base_reserve = Shown(t.U2 / Abs(r.UB));
  AtLine(w, "RP12", ReportLine::DissipationReserve);
  v.dissipation_reserve = Shown(t.P2 / r.PD);
  AtLine(w, "RP13", ReportLine::CaseTemperature);
  v.case_temperature = Shown(t.T - (t.T - 40) * r.PD / t.P2);
  AtLine(w, "RP21", ReportLine::RegimeStress);
  v.regime_stress = Shown(r.UK / t.U0);
}

}  // namespace mwstage
