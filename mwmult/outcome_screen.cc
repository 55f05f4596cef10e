#include "mwmult/outcome_screen.h"

#include "console/console.h"
#include "mwmult/errors.h"
#include "mwmult/report.h"
#include "mwmult/startup.h"

using kit::EndProgram;
using kit::ExitStatus;
using kit::Fatal;
using kit::RunTimeError;

namespace mwmult {

void EndWithOutcome(const Outcome& outcome, const ParameterSet& parameters) {
  switch (outcome.status) {
    case Status::Report: ShowReport(outcome.mode); EndProgram(ExitStatus::Success);
    case Status::Refused: FileValueError(RefusalText(outcome.refusal, parameters));
    case Status::Unsuitable:
    case Status::PulseCurrent: StopProgram(StopText(outcome.status));
    case Status::MathematicalError: EndWithMathError(MathErrorText(outcome.math, parameters));
    case Status::ArithmeticFault: RunTimeError(KitFault(outcome.fault));
    case Status::AmplitudeKnown:
    case Status::SmallerAmplitude: break;
  }
  Fatal("the calculation ended before its report without a reason");
}

}  // namespace mwmult
