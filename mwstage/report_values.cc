// The values of the report that are computed while it is shown, in the order of its lines.
#include <optional>

#include "console/formula.h"
#include "console/step_fault.h"
#include "mwstage/stage_steps.h"

namespace mwstage {

namespace {

using kit::Abs;
using kit::Code;

using ComputedValue = kit::ComputedValue<ReportLine, ReportValues, StageWork>;

// In the order the report prints them.
// clang-format off
constexpr ComputedValue kComputedValues[] = {
    {ReportLine::OutputPower, Code("RP02"), &ReportValues::output_power,
     [](const StageWork& w) { return w.r.PEX * w.r.KP; }},
    {ReportLine::CollectorReserve, Code("RP10"), &ReportValues::collector_reserve,
     [](const StageWork& w) { return w.t.U1 / (w.r.xi * w.t.U0 + w.t.U0); }},
    {ReportLine::BaseReserve, Code("RP11"), &ReportValues::base_reserve,
     [](const StageWork& w) { return w.t.U2 / Abs(w.r.UB); }},
    {ReportLine::DissipationReserve, Code("RP12"), &ReportValues::dissipation_reserve,
     [](const StageWork& w) { return w.t.P2 / w.r.PD; }},
    {ReportLine::CaseTemperature, Code("RP13"), &ReportValues::case_temperature,
     [](const StageWork& w) { return w.t.T - (w.t.T - 40) * w.r.PD / w.t.P2; }},
    {ReportLine::RegimeStress, Code("RP21"), &ReportValues::regime_stress,
     [](const StageWork& w) { return w.r.UK / w.t.U0; }},
};
// clang-format on

}  // namespace

std::optional<Fault> ReportCalculation(StageWork& w) {
  return kit::ComputeReportValues<FaultPlace>(std::span<const ComputedValue>(kComputedValues), w,
                                              &w.out.report);
}

}  // namespace mwstage
