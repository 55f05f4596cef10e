// The names of the steps and the texts of the refusals and mathematical errors of the core.
#include <array>
#include <string>

#include "console/cp866.h"
#include "console/text.h"
#include "mwmult/core.h"

namespace mwmult {

namespace {

/// The step names, in the order of Step.
// clang-format off
constexpr std::array<std::string_view, 17> kStepNames = {{
    "step 1 (QR)",
    "step 2 (harmonic coefficients)",
    "step 3 (W)",
    "step 4 (RP)",
    "step 5 (voltage utilisation)",
    "step 6 (UK, IN)",
    "step 7 (RL)",
    "step 8 (collector currents)",
    "step 10 (WT, IK1)",
    "step 11 (IA, KI)",
    "step 12 (UA)",
    "step 13 (SJ, RD, SE)",
    "step 14 (UE, G0, UB)",
    "step 15 (GF, B)",
    "step 16 (R1, X1)",
    "step 17 (energy balance)",
    "step 18 (collector load)",
}};
// clang-format on

/// The name and meaning of a value that must not be zero.
struct ZeroValue {
  // Key that RefusalText searches the table by; a new refusal of a zero value needs only a row
  // here (and the array size raised), not a new case in the switch.
  Refusal refusal;
  std::string_view name;
  std::string_view meaning;
};

// clang-format off
constexpr std::array<ZeroValue, 7> kZeroValues = {{
    {Refusal::ZeroH, "H", "the current gain"},
    {Refusal::ZeroC1, "C1", "the collector capacitance"},
    {Refusal::ZeroC2, "C2", "the emitter capacitance"},
    {Refusal::ZeroSG, "SG", "the slope of the critical line"},
    {Refusal::ZeroU0, "U0", "the supply voltage"},
    {Refusal::ZeroFV, "FV", "the frequency"},
    {Refusal::ZeroFG, "FG", "the boundary frequency"},
}};
// clang-format on

}  // namespace

// Three statuses have a stop text; every other status gives an empty view, so an empty result
// means that there is no text to show, not that something failed.
std::string_view StopText(Status status) {
  using kit::operator""_cp866;
  switch (status) {
    case Status::Unsuitable: return "ТРАНЗИСТОР НЕ ПОДХОДИТ ПО Fгр И(или) ПО Н21э"_cp866;
    case Status::SmallerAmplitude: return "ЗАДАЙТЕ МЕНЬШУЮ АМПЛИТУДУ"_cp866;
    case Status::PulseCurrent: return "ТОК КОЛЛЕКТОРА В ИМПУЛЬСЕ ПРЕВЫШАЕТ ДОПУСТИМЫЙ"_cp866;
    default: return {};
  }
}

// Uses the enumerator directly as the table index, without a range check, so the values of Step
// must run from 0 to 16 in table order. The index is not the printed number: no entry is called
// step 9, and index 8 gives "step 10 (WT, IK1)". The view refers to a literal and stays valid for
// the whole run.
std::string_view StepName(Step step) { return kStepNames[static_cast<std::size_t>(step)]; }

// Refusals that quote the offending value are worded in the switch; the others leave it through
// the default and are looked up in kZeroValues. Refusal::ZeroH, for example, gives "H=0 is
// refused: the current gain must not be zero".
std::string RefusalText(Refusal refusal, const ParameterSet& parameters) {
  switch (refusal) {
    case Refusal::HarmonicNumber:
      return "N=" + std::to_string(parameters.N) +
             " is refused: the multiplier is computed for the harmonics 1, 2 and 3 only";
    case Refusal::CutOffAngle:
      return "Q=" + kit::ShortestText(parameters.Q) +
             " is refused: the cut-off angle gives 1 - cos Q = 0, so the harmonic coefficients "
             "do not exist";
    default: break;
  }
  for (const ZeroValue& value : kZeroValues) {
    if (value.refusal == refusal) {
      return std::string(value.name) + "=0 is refused: " + std::string(value.meaning) +
             " must not be zero";
    }
  }
  // Reached by a refusal that has neither a case above nor a row in kZeroValues.
  return "a value is refused";
}

std::string MathErrorText(const MathError& error, const ParameterSet& parameters) {
  // Copied into a std::string because the messages are joined with +, which does not combine a
  // string with a string_view.
  const std::string place(StepName(error.step));
  switch (error.kind) {
    case MathFault::ZeroDivisor:
      return "division by zero in " + place + ": " + std::string(error.divisor) + " is zero";
    case MathFault::Overflow:
      return "overflow in " + place + ": the result is beyond the single-precision range";
    // Names the power and supply voltage the user entered instead of the step, since those are the
    // values to change.
    case MathFault::PowerUnreachable:
      return "the output power PN=" + kit::ShortestText(parameters.PN) +
             " W cannot be reached at the supply voltage U0=" + kit::ShortestText(parameters.U0) +
             " V with this transistor (D < 0 under the root of the voltage utilisation)";
  }
  return "a mathematical error in " + place;
}

// Carries the kit's error number over unchanged and replaces the step by its own copy of the name.
kit::ArithmeticFault KitFault(const Fault& fault) {
  return kit::ArithmeticFault{fault.number, std::string(StepName(fault.step))};
}

}  // namespace mwmult
