#include "mwmult/startup.h"

#include <array>
#include <string>

#include "console/console.h"
#include "mwmult/calculation.h"
#include "mwmult/errors.h"
#include "mwmult/number_fields.h"
#include "mwmult/parameter_reader.h"
#include "mwmult/pause.h"
#include "mwmult/run_state.h"

using namespace kit;

namespace {

/// A value that the calculation divides by, with what it is.
struct NonZeroValue {
  Single ParameterSet::*value;
  std::string_view name;
  std::string_view meaning;
};

/// The values that must not be zero, in the order they are checked.
constexpr std::array<NonZeroValue, 7> kNonZeroValues = {{
    {&ParameterSet::H, "H", "the current gain"},
    {&ParameterSet::C1, "C1", "the collector capacitance"},
    {&ParameterSet::C2, "C2", "the emitter capacitance"},
    {&ParameterSet::SG, "SG", "the slope of the critical line"},
    {&ParameterSet::U0, "U0", "the supply voltage"},
    {&ParameterSet::FV, "FV", "the frequency"},
    {&ParameterSet::FG, "FG", "the boundary frequency"},
}};

void CheckHarmonicNumber() {
  const int n = Run().parameters.N;
  if (n >= 1 && n <= 3) return;
  FileValueError("N=" + std::to_string(n) +
                 " is refused: the multiplier is computed for the harmonics 1, 2 and 3 only");
}

void CheckCutOffAngle() {
  CutOffAngle();
  if (1 - Cos(Run().mode.QR) != 0.0L) return;
  FileValueError("Q=" + ValueText(Run().parameters.Q) +
                 " is refused: the cut-off angle gives 1 - cos Q = 0, so the harmonic coefficients "
                 "do not exist");
}

}  // namespace

void ShowTitle() {
  ShowLine("-------------------------------------------------- ");
  ShowLine("*       Расчет режима транзистора мощного        * "_cp866);
  ShowLine("*            СВЧ умножителя частоты              * "_cp866);
  ShowLine("-------------------------------------------------- ");
}

void ShowEcho() {
  ShowLine("ПРОВЕРЬТЕ ПРАВИЛЬНОСТЬ ВВОДА:"_cp866);
  const ParameterSet& p = Run().parameters;
  for (const ParameterName& entry : kParameterNames) {
    const std::string field =
        entry.real ? RealField(p.*entry.real) : IntegerField(p.*entry.integer);
    ShowLine(std::string(entry.name) + "=" + field);
  }
}

void CheckParameterValues() {
  CheckHarmonicNumber();
  for (const NonZeroValue& check : kNonZeroValues) {
    if (Run().parameters.*check.value == 0.0f) {
      FileValueError(std::string(check.name) + "=0 is refused: " + std::string(check.meaning) +
                     " must not be zero");
    }
  }
  CheckCutOffAngle();
}

void CheckSuitability() {
  const ParameterSet& p = Run().parameters;
  if (p.FV / p.N >= 3 * p.FG / p.H && p.FG >= p.FV) return;
  StopProgram("ТРАНЗИСТОР НЕ ПОДХОДИТ ПО Fгр И(или) ПО Н21э"_cp866);
}

void StopProgram(std::string_view message) {
  ShowLine(message);
  ShowLine("Stop - Program terminated.");
  EndProgram(ExitStatus::Success);
}
