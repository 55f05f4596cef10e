/*
 * Writes the start-up screens and the closing stop message through ShowLine. ShowEcho takes its
 * values from the shared run state, so the parameter set must be filled before it is called.
 */
#include "mwmult/startup.h"

#include <string>

#include "console/console.h"
#include "mwmult/number_fields.h"
#include "mwmult/parameter_reader.h"
#include "mwmult/pause.h"
#include "mwmult/run_state.h"

using kit::EndProgram;
using kit::ExitStatus;
using kit::operator""_cp866;

namespace mwmult {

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
    // A null real pointer marks a whole value, which is then read through the integer pointer.
    const std::string field =
        entry.real ? RealField(p.*entry.real) : IntegerField(p.*entry.integer);
    ShowLine(std::string(entry.name) + "=" + field);
  }
}

void StopProgram(std::string_view message) {
  ShowLine(message);
  ShowLine("Stop - Program terminated.");
  // StopProgram is declared noreturn, so this call must not come back.
  EndProgram(ExitStatus::Success);
}

}  // namespace mwmult
