#include "hfstage/core.h"

#include "console/formula.h"
#include "console/step_fault.h"

namespace hfstage {

namespace {

using kit::Abs;
using kit::Cos;
using kit::Sin;
using kit::Single;
using kit::Sqrt;
using kit::Square;

/// Every quantity a step reads or writes, by its name: the inputs and the results.
struct Quantities : TransistorValues, StageResults {
  Single F;   ///< working frequency, Hz
  Single P1;  ///< output power, W
  Single T;   ///< cut-off angle, degrees
};

/// FB² + 1, with FB = F·B / F1 formed anew wherever it occurs.
long double FrequencyTerm(const Quantities& q) { return Square(q.F * q.B / q.F1) + 1; }

/// One step of the calculation: a formula that stores a result, or a limit check.
struct Step {
  StepCode code;                     ///< the step code, "ST01" to "ST37"
  void (*formula)(Quantities&);      ///< stores the step's result; null for a check
  LimitCheck check;                  ///< the check this step makes, or None
  bool (*fails)(const Quantities&);  ///< whether the check fails; null for a formula
};

/// A step that stores a result.
constexpr Step Formula(const char (&code)[5], void (*formula)(Quantities&)) {
  return {kit::Code(code), formula, LimitCheck::None, nullptr};
}

/// A step that makes limit check `check`.
constexpr Step Check(const char (&code)[5], LimitCheck check, bool (*fails)(const Quantities&)) {
  return {kit::Code(code), nullptr, check, fails};
}

// The steps in order. Checks 2 to 6 fail on equality; check 1 passes on it.
// clang-format off
constexpr Step kSteps[kStageSteps] = {
    Formula("ST01", [](Quantities& q) { q.PI = kPi; }),
    Formula("ST02", [](Quantities& q) { q.theta = q.PI * q.T / 180; }),
    Formula("ST03", [](Quantities& q) { q.RS = 1 / q.S1; }),
    Formula("ST04", [](Quantities& q) {
      q.alpha0 = ((Sin(q.theta) - q.theta * Cos(q.theta)) / q.PI) / (1 - Cos(q.theta));
    }),
    Formula("ST05", [](Quantities& q) {
      q.alpha1 = ((q.theta - Sin(q.theta) * Cos(q.theta)) / q.PI) / (1 - Cos(q.theta));
    }),
    Formula("ST06", [](Quantities& q) { q.gamma1 = (q.theta - Sin(q.theta) * Cos(q.theta)) / q.PI; }),
    Formula("ST07", [](Quantities& q) { q.Q = 8 * q.RS * q.P1 / (q.alpha1 * Square(q.E)); }),
    Check("ST08", LimitCheck::LoadFactor, [](const Quantities& q) { return q.Q > 1; }),
    Formula("ST09", [](Quantities& q) { q.UK = (0.5f * Sqrt(1 - q.Q) + 0.5f) * q.E; }),
    Formula("ST10", [](Quantities& q) { q.UKM = q.UK + q.E; }),
    Formula("ST11", [](Quantities& q) { q.psi = q.PI - q.theta; }),
    // Only the second term is divided by PI.
    Formula("ST12", [](Quantities& q) { q.GPSI = Sin(q.psi) - q.psi * Cos(q.psi) / q.PI; }),
    Check("ST13", LimitCheck::CollectorVoltage, [](const Quantities& q) { return q.U0 <= q.UKM; }),
    Formula("ST14", [](Quantities& q) { q.IK = 2 * q.P1 / q.UK; }),
    Formula("ST15", [](Quantities& q) { q.IK0 = q.IK * q.alpha0 / q.alpha1; }),
    Check("ST16", LimitCheck::CollectorCurrent, [](const Quantities& q) { return q.I6 <= q.IK0; }),
    Formula("ST17", [](Quantities& q) { q.P0 = q.IK0 * q.E; }),
    Formula("ST18", [](Quantities& q) { q.eta = q.P1 / q.P0; }),
    Formula("ST19", [](Quantities& q) { q.PD = q.P0 - q.P1; }),
    Check("ST20", LimitCheck::DissipatedPower, [](const Quantities& q) { return q.P3 <= q.PD; }),
    Formula("ST21", [](Quantities& q) { q.RL = q.UK / q.IK; }),
    Formula("ST22", [](Quantities& q) { q.XCE = q.B / (2 * q.PI * q.F1 * q.C); }),
    Formula("ST23", [](Quantities& q) { q.A0 = 1 + 2 * q.PI * q.gamma1 * q.F1 * q.C0 * q.RL; }),
    Formula("ST24", [](Quantities& q) {
      q.IB = q.A0 * q.IK * Sqrt(FrequencyTerm(q)) / (q.B * q.gamma1);
    }),
    Formula("ST25", [](Quantities& q) {
      q.UB = Abs(q.E1 - q.IB * (1 + Cos(q.theta)) * q.XCE / Sqrt(FrequencyTerm(q)));
    }),
    Check("ST26", LimitCheck::BaseVoltage, [](const Quantities& q) { return q.U3 <= q.UB; }),
    Formula("ST27", [](Quantities& q) { q.IB0 = q.IK0 / q.B; }),
    Formula("ST28", [](Quantities& q) { q.IE0 = q.IB0 + q.IK0; }),
    Check("ST29", LimitCheck::BaseCurrent, [](const Quantities& q) { return q.I9 <= q.IB0; }),
    Formula("ST30", [](Quantities& q) {
      q.EB = q.E1 - q.IB * q.GPSI * q.XCE / Sqrt(FrequencyTerm(q)) + q.R3 * q.IB0 + q.R2 * q.IE0;
    }),
    Formula("ST31", [](Quantities& q) {
      q.RA = (q.R3 * (1 + 2 * q.PI * q.gamma1 * q.F1 * q.C1 * q.RL) + q.R2 +
              2 * q.PI * q.gamma1 * q.F1 * q.L) /
             q.A0;
    }),
    Formula("ST32", [](Quantities& q) { q.LIN = q.L / q.A0 + q.L1; }),
    // The 1 is a pure number added to the two resistance terms, as the formula has it.
    Formula("ST33", [](Quantities& q) {
      q.RB = (q.B * q.gamma1 * q.R2 + 1 + q.R3) / q.A0 - q.RA + (1 - q.gamma1) * q.XCE;
    }),
    Formula("ST34", [](Quantities& q) { q.RIN = q.RB / FrequencyTerm(q) + q.RA; }),
    Formula("ST35", [](Quantities& q) {
      q.XIN = 2 * q.PI * q.F * q.LIN - (q.B * q.RB * q.F / q.F1) / FrequencyTerm(q);
    }),
    Formula("ST36", [](Quantities& q) { q.PEX = 0.5f * Square(q.IB) * q.RIN; }),
    Formula("ST37", [](Quantities& q) { q.KP = q.P1 / q.PEX; }),
};
// clang-format on

/// The quantities of a calculation: the inputs' values and `results`.
Quantities Gather(const StageInputs& inputs, const StageResults& results) {
  Quantities q;
  static_cast<TransistorValues&>(q) = inputs.transistor;
  static_cast<StageResults&>(q) = results;
  q.F = inputs.F;
  q.P1 = inputs.P1;
  q.T = inputs.T;
  return q;
}

using ComputedValue = kit::ComputedValue<ReportLine, ReportValues, Quantities>;

/// A report value computed while printing.
constexpr ComputedValue Computed(ReportLine line, const char (&code)[5], float ReportValues::*value,
                                 long double (*formula)(const Quantities&)) {
  return {line, kit::Code(code), value, formula};
}

// In the order the report prints them.
// clang-format off
constexpr ComputedValue kComputedValues[] = {
    Computed(ReportLine::OutputPower, "RP01", &ReportValues::output_power,
             [](const Quantities& q) { return q.KP * q.PEX; }),
    Computed(ReportLine::CollectorVoltageReserve, "RP07", &ReportValues::collector_voltage_reserve,
             [](const Quantities& q) { return q.U0 / (q.UK + q.E); }),
    Computed(ReportLine::CollectorCurrentReserve, "RP08", &ReportValues::collector_current_reserve,
             [](const Quantities& q) { return q.I6 / q.IK0; }),
    Computed(ReportLine::BaseVoltageReserve, "RP09", &ReportValues::base_voltage_reserve,
             [](const Quantities& q) { return q.U3 / q.UB; }),
    Computed(ReportLine::BaseCurrentReserve, "RP10", &ReportValues::base_current_reserve,
             [](const Quantities& q) { return q.I9 / q.IB0; }),
    Computed(ReportLine::DissipationReserve, "RP11", &ReportValues::dissipation_reserve,
             [](const Quantities& q) { return q.P3 / q.PD; }),
    Computed(ReportLine::RegimeStress, "RP14", &ReportValues::regime_stress,
             [](const Quantities& q) { return q.UK / q.E; }),
};
// clang-format on

/// Runs steps first to last over q.
StepsOutcome Run(Quantities& q, int first, int last) {
  StepsOutcome outcome;
  for (int number = first; number <= last; ++number) {
    const Step& step = kSteps[number - 1];
    if (step.formula == nullptr) {
      ++outcome.steps_run;
      if (step.fails(q)) {
        outcome.failed_check = step.check;
        return outcome;
      }
      continue;
    }
    kit::AtStep(step.code.view());
    try {
      step.formula(q);
    } catch (const kit::ArithmeticFault& fault) {
      outcome.fault =
          Fault{fault.number, step.code, FaultPlace::Calculation, ReportLine::OutputPower};
      return outcome;
    }
    ++outcome.steps_run;
  }
  return outcome;
}

/// The report values over q; a fault stops at its line.
ReportValues Report(const Quantities& q, std::optional<Fault>* fault) {
  ReportValues values;
  if (auto found = kit::ComputeReportValues<FaultPlace>(
          std::span<const ComputedValue>(kComputedValues), q, &values)) {
    *fault = found;
  }
  return values;
}

}  // namespace

StepsOutcome RunSteps(const StageInputs& inputs, StageResults& results, int first, int last) {
  kit::ClearFaults();
  Quantities q = Gather(inputs, results);
  const StepsOutcome outcome = Run(q, first, last);
  results = q;
  return outcome;
}

ReportValues ReportComputedValues(const StageInputs& inputs, const StageResults& results,
                                  std::optional<Fault>* fault) {
  kit::ClearFaults();
  return Report(Gather(inputs, results), fault);
}

namespace {

/// The calculation with every store checked.
StageOutcome CheckedStageCalculation(const StageInputs& inputs) {
  kit::ClearFaults();
  Quantities q = Gather(inputs, inputs.previous);
  StageOutcome outcome;
  const StepsOutcome steps = Run(q, 1, kStageSteps);
  outcome.failed_check = steps.failed_check;
  outcome.steps_run = steps.steps_run;
  outcome.fault = steps.fault;
  if (steps.failed_check == LimitCheck::None && !steps.fault)
    outcome.report = Report(q, &outcome.fault);
  outcome.results = q;
  return outcome;
}

}  // namespace

StageOutcome StageCalculation(const StageInputs& inputs) {
  return kit::WithDeferredChecks([&] { return CheckedStageCalculation(inputs); });
}

bool RecordSuits(const TransistorValues& values, kit::Single F, kit::Single P1) {
  // The factors of the tests are double-precision numbers; each left side is formed in
  // extended precision and compared with the single F or P1 as it stands.
  constexpr long double kHalf = 0.5;
  constexpr long double kPowerAbove = 1.2;
  constexpr long double kPowerBelow = 0.3;
  constexpr long double kFrequencyAbove = 1.2;
  const TransistorValues& v = values;
  return kHalf * v.F1 >= F && kPowerAbove * v.P4 >= P1 && kPowerBelow * v.P4 <= P1 &&
         v.F2 / 5 <= F && kFrequencyAbove * v.F2 >= F;
}

SearchHits SearchCatalogue(kit::Single F, kit::Single P1) {
  SearchHits hits;
  for (int number = 1; number <= kCatalogueSize; ++number) {
    if (RecordSuits(CatalogueEntry(number).values, F, P1)) hits.numbers[hits.count++] = number;
  }
  return hits;
}

}  // namespace hfstage
