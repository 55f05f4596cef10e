// The calls of the core that both connections share: the run of one calculation with its
// faults turned into values, the dispatch by connection, and the texts of warnings and labels.
#include "mwstage/core.h"

#include <algorithm>

#include "console/cp866.h"
#include "console/formula.h"
#include "mwstage/stage_steps.h"

namespace mwstage {

using kit::operator""_cp866;

StepCode CodeOfStep(std::string_view place) {
  StepCode code;
  std::copy_n(place.begin(), std::min(place.size(), code.code.size()), code.code.begin());
  return code;
}

namespace {

/// Runs the steps in order; the first fault ends them, at its step and its place.
std::optional<Fault> RunSteps(StageWork& work, std::span<const Step> steps) {
  for (const Step& step : steps) {
    kit::AtStep(step.code.view());
    try {
      step.run(work);
    } catch (const kit::ArithmeticFault& fault) {
      return Fault{fault.number, step.code, work.fault_place, ReportLine::OutputPower};
    }
  }
  return std::nullopt;
}

}  // namespace

namespace {

/// The calculation with every store checked.
StageOutcome RunCheckedCalculation(const StageInputs& inputs, Scheme scheme,
                                   std::span<const Step> steps) {
  StageOutcome outcome;
  outcome.scheme = scheme;
  StageWork work(inputs, outcome);
  kit::ClearFaults();
  outcome.fault = RunSteps(work, steps);
  if (!outcome.fault) outcome.fault = ReportCalculation(work);
  if (outcome.fault) kit::ClearFaults();
  return outcome;
}

}  // namespace

StageOutcome RunCalculation(const StageInputs& inputs, Scheme scheme, std::span<const Step> steps) {
  return kit::WithDeferredChecks([&] { return RunCheckedCalculation(inputs, scheme, steps); });
}

bool StageOutcome::Has(Warning warning) const {
  const std::span<const Warning> given = warnings();
  return std::find(given.begin(), given.end(), warning) != given.end();
}

StageOutcome StageCalculation(const StageInputs& inputs) {
  return SchemeOf(inputs.transistor) == Scheme::CommonEmitter ? CommonEmitterCalculation(inputs)
                                                              : CommonBaseCalculation(inputs);
}

std::string_view WarningText(Warning warning) {
  switch (warning) {
    case Warning::LowBoundaryFrequency: return "МАЛА ГРАНИЧНАЯ ЧАСТОТА"_cp866;
    case Warning::ChangeFrequency: return "ИЗМЕНИТЕ РАБОЧУЮ ЧАСТОТУ"_cp866;
    case Warning::CriticalRegimeUnreachable: return "КРИТИЧЕСКАЯ НАПРЯЖЕННОСТЬ НЕДОСТИЖИМА"_cp866;
    case Warning::BaseVoltage: return "НЕ ПРОХОДИТ ПО НАПРЯЖЕНИЮ НА БАЗЕ"_cp866;
    case Warning::SelfExcitation: return "САМОВОЗБУЖДЕНИЕ, RST="_cp866;
    case Warning::HeavyThermalRegime: return "ТЯЖЕЛЫЙ ТЕПЛОВОЙ РЕЖИМ"_cp866;
  }
  return "";
}

std::string_view SchemeLabel(Scheme scheme) {
  // The labels begin with the Latin letter O.
  return scheme == Scheme::CommonEmitter ? "OЭ"_cp866 : "OБ"_cp866;
}

}  // namespace mwstage
