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

StageOutcome RunCalculation(const StageInputs& inputs, Scheme scheme,
                            void (*calculation)(StageWork&)) {
  StageOutcome outcome;
  outcome.scheme = scheme;
  StageWork work(inputs, outcome);
  kit::ClearFaults();
  try {
    calculation(work);
    ReportCalculation(work);
  } catch (const kit::ArithmeticFault& fault) {
    outcome.fault = Fault{fault.number, CodeOfStep(fault.step), work.fault_place, work.report_line};
    kit::ClearFaults();
  }
  return outcome;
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
