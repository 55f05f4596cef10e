// mwmult: the mode of the transistor of a microwave power frequency multiplier, computed from
// the parameter file INPUTP.PAR of the current directory.
#include "console/arguments.h"
#include "console/console.h"
#include "mwmult/amplitude_dialogue.h"
#include "mwmult/core.h"
#include "mwmult/outcome_screen.h"
#include "mwmult/parameter_file.h"
#include "mwmult/pause.h"
#include "mwmult/run_state.h"
#include "mwmult/startup.h"

using kit::HandleCommandLine;
using kit::Profile;
using kit::StartConsole;
using mwmult::AmplitudeDialogue;
using mwmult::EndWithOutcome;
using mwmult::Outcome;
using mwmult::ParameterSet;
using mwmult::Pause;
using mwmult::Prepare;
using mwmult::ReadParameterFile;
using mwmult::Run;
using mwmult::ShowEcho;
using mwmult::ShowTitle;
using mwmult::Status;

// Runs the stages in a fixed order: the console is started before the title is shown, and the
// parameter file is read before the echo and the calculation that use it.
int main(int argc, char** argv) {
  HandleCommandLine(argc, argv,
                    {"mwmult",
                     "Computes the mode of the transistor of a microwave frequency multiplier\n"
                     "from the parameter file INPUTP.PAR of the current folder."});
  StartConsole({"mwmult", "MWMULT", Profile::Microwave});
  ShowTitle();
  Pause();
  ReadParameterFile();
  ShowEcho();
  Pause();
  // A reference into the run state, not a copy, so the calculation, the dialogue and the outcome
  // screen are all handed the same parameter set.
  const ParameterSet& parameters = Run().parameters;
  const Outcome prepared = Prepare(parameters);
  // Any status but AmplitudeKnown finishes here. The line relies on EndWithOutcome not returning,
  // or control would go on into the dialogue.
  if (prepared.status != Status::AmplitudeKnown) EndWithOutcome(prepared, parameters);
  EndWithOutcome(AmplitudeDialogue(parameters, prepared.mode), parameters);
}
