// mwmult: the mode of the transistor of a microwave power frequency multiplier, computed from
// the parameter file INPUTP.PAR of the current directory.
#include "console/console.h"
#include "mwmult/calculation.h"
#include "mwmult/parameter_file.h"
#include "mwmult/pause.h"
#include "mwmult/report.h"
#include "mwmult/startup.h"

using namespace kit;

int main() {
  StartConsole({"mwmult", "MWMULT", Profile::Microwave});
  ShowTitle();
  Pause();
  ReadParameterFile();
  ShowEcho();
  Pause();
  CheckParameterValues();
  CheckSuitability();
  try {
    CalculateMode();
  } catch (const ArithmeticFault& fault) {
    RunTimeError(fault);
  }
  ShowReport();
  EndProgram(ExitStatus::Success);
}
