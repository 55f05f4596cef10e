#include "mwmult/core.h"

#include <cmath>
#include <limits>

#include "mwmult/calculation.h"
#include "mwmult/checks.h"
#include "mwmult/math_guard.h"

namespace mwmult {

namespace {

/// Runs `steps` on the outcome's mode; the kit's fault ends the outcome with its error: the
/// mathematical error of the guard that raised it, or else the fault of the kit's store.
/// True when the steps ran to their end.
template <class Steps>
bool Guarded(Calculation& c, Outcome& outcome, Steps steps) {
  try {
    steps();
    return true;
  } catch (const kit::ArithmeticFault& fault) {
    if (const std::optional<MathError>& failure = c.guard.failure()) {
      outcome.status = Status::MathematicalError;
      outcome.math = *failure;
    } else {
      outcome.status = Status::ArithmeticFault;
      outcome.fault = Fault{fault.number, c.guard.step()};
    }
  }
  return false;
}

}  // namespace

Outcome Prepare(const ParameterSet& parameters) {
  kit::ClearFaults();
  Outcome outcome;
  Calculation c{parameters, outcome.mode, Guard{}};
  std::optional<Refusal> refusal;
  if (!Guarded(c, outcome, [&] { refusal = RefusedValue(c); })) return outcome;
  if (refusal) {
    outcome.status = Status::Refused;
    outcome.refusal = *refusal;
    return outcome;
  }
  if (!Suitable(parameters)) {
    outcome.status = Status::Unsuitable;
    return outcome;
  }
  if (!Guarded(c, outcome, [&] { CalculateVoltageAndAmplitude(c); })) return outcome;
  outcome.status = Status::AmplitudeKnown;
  return outcome;
}

Outcome Complete(const ParameterSet& parameters, const ModeResults& first,
                 std::optional<float> typed) {
  kit::ClearFaults();
  Outcome outcome;
  outcome.mode = first;
  Calculation c{parameters, outcome.mode, Guard{}};
  if (typed) outcome.mode.IN = *typed;
  // A typed amplitude of zero or below is not taken: it would make the load negative (or
  // unbounded) and with it the powers and the efficiency.
  bool taken = !typed || *typed > 0.0f;
  if (taken && !Guarded(c, outcome, [&] { taken = LoadWithinShunt(c); })) return outcome;
  if (!taken) {
    outcome.status = Status::SmallerAmplitude;
    return outcome;
  }
  if (!Guarded(c, outcome, [&] { CollectorCurrents(c); })) return outcome;
  if (PulseCurrentExceeded(c)) {
    outcome.status = Status::PulseCurrent;
    return outcome;
  }
  if (!Guarded(c, outcome, [&] { CalculateFromFirstHarmonic(c); })) return outcome;
  outcome.status = Status::Report;
  return outcome;
}

namespace {

// Whether step 7 takes the amplitude `amplitude` after `first`, with the core's own check.
// Step 7 reads no value of the parameter set.
bool AmplitudeTaken(const ModeResults& first, float amplitude) {
  if (!(amplitude > 0.0f)) return false;
  kit::ClearFaults();
  const ParameterSet unread{};
  Outcome outcome;
  outcome.mode = first;
  outcome.mode.IN = amplitude;
  Calculation c{unread, outcome.mode, Guard{}};
  bool taken = false;
  return Guarded(c, outcome, [&] { taken = LoadWithinShunt(c); }) && taken;
}

}  // namespace

std::optional<float> SmallestTakenAmplitude(const ModeResults& first) {
  const float uk = first.UK;
  const float rp = first.RP;
  if (!(uk > 0.0f && rp > 0.0f) || !std::isfinite(uk) || !std::isfinite(rp)) return {};
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  float amplitude = static_cast<float>(static_cast<long double>(uk) / rp);
  if (!std::isfinite(amplitude)) return {};
  if (amplitude == 0.0f) amplitude = std::numeric_limits<float>::denorm_min();
  // The quotient is within a unit or two of the bound: step up to the first one taken, then
  // down while the one below is taken too (RL grows as IN falls, so the check is monotone).
  for (int i = 0; i < 64 && !AmplitudeTaken(first, amplitude); ++i) {
    amplitude = std::nextafter(amplitude, kInfinity);
  }
  if (!AmplitudeTaken(first, amplitude)) return {};
  for (int i = 0; i < 64; ++i) {
    const float below = std::nextafter(amplitude, 0.0f);
    if (!AmplitudeTaken(first, below)) break;
    amplitude = below;
  }
  return amplitude;
}

Outcome Calculate(const ParameterSet& parameters, std::optional<float> amplitude) {
  const Outcome prepared = Prepare(parameters);
  if (prepared.status != Status::AmplitudeKnown) return prepared;
  return Complete(parameters, prepared.mode, amplitude);
}

}  // namespace mwmult
