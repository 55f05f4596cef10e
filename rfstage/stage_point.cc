/*
 * Calculates a single design point with one of three calculation cores and gathers everything
 * about it in a PointReport. The three Point functions follow one path: OnePoint refuses ranges
 * and computes the point, EntriesOf copies the quantity tables into the report, a notes function
 * explains warnings and stops, and ImpedanceOf picks out the impedances at both ports. When sweeps
 * are asked for, AddSweep then repeats the calculation around the point for a set of curves. The
 * notes and impedances are read from the same outcome as the results, so they agree with them.
 */
#include "rfstage/stage_point.h"

#include <array>
#include <span>
#include <string_view>

#include "console/cp866.h"
#include "console/formula.h"
#include "hfstage/check_codes.h"
#include "hfstage/quantities.h"
#include "mwmult/quantities.h"
#include "mwmult/stop_codes.h"
#include "mwstage/quantities.h"
#include "mwstage/warning_codes.h"
#include "rfstage/design_advice.h"
#include "rfstage/quantity_cells.h"

namespace rfstage {

namespace {

// The entries of a table read from `source`.
template <class Source>
std::vector<ReportEntry> EntriesOf(std::span<const kit::Quantity<Source>> table,
                                   const Source& source) {
  std::vector<ReportEntry> entries;
  for (const kit::Quantity<Source>& q : table) {
    entries.push_back({std::string(q.symbol), q.unit, std::string(q.meaning),
                       kit::Cp866ToUtf8(q.label), q.read(source), q.form});
  }
  return entries;
}

// The value of the entry `symbol`, if it was reached.
std::optional<double> ValueOf(const std::vector<ReportEntry>& entries, std::string_view symbol) {
  // An unknown symbol and a result that was not reached both come back empty, so a misspelt name
  // shows up as a missing value and not as an error.
  for (const ReportEntry& entry : entries) {
    if (entry.symbol == symbol) return entry.value;
  }
  return std::nullopt;
}

// R + jX of two entries, when both were reached.
std::optional<std::complex<double>> ImpedanceOf(const std::vector<ReportEntry>& entries,
                                                std::string_view r, std::string_view x) {
  const std::optional<double> real = ValueOf(entries, r);
  // An empty `x` means the quantity is a pure resistance: "RL" with "" gives RL + j0.
  const std::optional<double> imaginary =
      x.empty() ? std::optional<double>(0.0) : ValueOf(entries, x);
  if (!real || !imaginary) return std::nullopt;
  return std::complex<double>(*real, *imaginary);
}

// The note of a condition the core describes.
ReportNote NoteOf(const kit::ConditionCode& code, std::string text) {
  return {std::string(code.code), std::move(text), std::string(code.meaning),
          std::string(code.advice)};
}

// The note of a fault or refusal (design_advice.h), with `text`.
ReportNote OwnNote(std::string_view code, std::string text) {
  const Advice& advice = AdviceFor(code);
  return {std::string(advice.key), std::move(text), std::string(advice.meaning),
          std::string(advice.try_)};
}

// The one point of a sweep: every input given once, or the usage error of the first range.
template <class P>
Status OnePoint(const Sweep<P>& sweep, Point<P>* point) {
  for (const AxisShape& shape : sweep.shapes()) {
    // This has to come before Compute, which is given index 0 on all axes and would quietly take
    // the first value of a range.
    if (shape.size != 1) {
      return Status::Usage(shape.option + ": one value only (a design is made for one point)");
    }
  }
  // One index per axis, all zero: with a single value on every axis this is the whole sweep.
  sweep.Compute(std::vector<std::size_t>(sweep.shapes().size(), 0), point);
  return Status::Ok();
}

// The name cell of a point's row.
template <class P>
std::string NameOf(const Sweep<P>& sweep, const Point<P>& point) {
  // The name is read from a rendered row, found by its column's name and not by a fixed position.
  // The result is empty when there is no such column or its cell holds no text.
  PointRows rows;
  sweep.Render(point, rows);
  const std::vector<Column>& columns = sweep.columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == "name" && std::holds_alternative<std::string>(rows.rows[0][i])) {
      return std::get<std::string>(rows.rows[0][i]);
    }
  }
  return {};
}

// The text of an arithmetic fault: "arithmetic fault at step CB08: division by zero".
template <class Fault>
std::string FaultText(const Fault& fault) {
  // This serves fault types whose step has a view(); MwmultNotes words its fault itself because it
  // gets the step's name from mwmult::StepName.
  return "arithmetic fault at step " + std::string(fault.step.view()) + ": " +
         std::string(kit::ErrorText(fault.number));
}

// Computes `result` of `calculate` over `factors` of the input `input` of the point.
template <class Inputs, class Outcome, class Calculate>
void AddSweep(const Inputs& at, const kit::Quantity<Inputs>& input,
              std::span<const kit::Quantity<Outcome>> results, std::string_view result,
              std::span<const double> factors, Calculate calculate, PointReport* report) {
  // `input` and `result` come from the core's own tables, so one template serves all three cores.
  // `calculate` has to return the Outcome type that the results table reads.
  const kit::Quantity<Outcome>& quantity = QuantityNamed(results, std::string(result));
  SweepCurve curve{std::string(input.symbol),
                   input.unit,
                   input.read(at).value_or(0.0),
                   std::string(quantity.symbol),
                   std::string(quantity.meaning),
                   {},
                   {}};
  for (const double factor : factors) {
    // Starting from a fresh copy of the point keeps the factors from multiplying up and leaves the
    // other inputs as they were.
    Inputs inputs = at;
    // The product is rounded to single precision before use, and the same rounded number is both
    // written to the input and stored as x, so the curve shows the value that was passed on.
    const double value = static_cast<double>(static_cast<float>(curve.at * factor));
    input.write(inputs, value);
    curve.x.push_back(value);
    // A result that was not reached is stored as an empty y, which keeps x and y equal in length
    // and lets the chart break its line there.
    curve.y.push_back(quantity.read(calculate(inputs)));
  }
  report->sweeps.push_back(std::move(curve));
}

// n factors evenly from `low` to `high`.
std::vector<double> Factors(double low, double high, int n = 25) {
  std::vector<double> factors;
  // Both ends are included, so `n` must be at least 2. With 25 factors from 0.7 to 1.3 the step is
  // 0.025, and the thirteenth is 1.0, the point itself.
  for (int i = 0; i < n; ++i) factors.push_back(low + (high - low) * i / (n - 1));
  return factors;
}

// The warnings of an mwstage outcome, then its fault.
void MwstageNotes(const mwstage::StageOutcome& out, PointReport* report) {
  // Warnings add notes but leave no_mode alone, since the mode was still calculated; a fault below
  // sets it.
  for (const mwstage::Warning warning : out.warnings()) {
    std::string text = kit::Cp866ToUtf8(mwstage::WarningText(warning));
    // This one warning gets the outcome's RST value added after its text.
    if (warning == mwstage::Warning::SelfExcitation) text += " " + std::to_string(out.RST);
    report->notes.push_back(NoteOf(mwstage::CodeOf(warning), text));
  }
  if (out.fault) {
    report->no_mode = FaultText(*out.fault);
    report->notes.push_back(OwnNote("fault", report->no_mode));
  }
}

}  // namespace

std::complex<double> SeriesOfParallel(double rp, double xp) {
  // A reactance of 0 is taken as no reactance in parallel, and the resistance is returned alone;
  // the formula below would divide by zero.
  if (xp == 0.0) return {rp, 0.0};
  // Admittances in parallel add up: 50 ohms beside +j50 gives 0.02 - j0.02, and its inverse is 25
  // + j25 ohms.
  const std::complex<double> admittance = 1.0 / rp + 1.0 / std::complex<double>(0.0, xp);
  return 1.0 / admittance;
}

// The calculation runs inside the function handed to WithMwstageStages, which supplies the sweep
// built from the options. The report is first written after OnePoint has accepted the point, so a
// range given by mistake leaves it untouched.
Status MwstagePoint(const MwstageOptions& options, bool sweeps, PointReport* report) {
  return WithMwstageStages(options, [&](const Sweep<MwstageStages>& sweep) {
    Point<MwstageStages> point;
    if (Status one = OnePoint(sweep, &point); !one.ok()) return one;
    report->program = "mwstage";
    report->transistor = NameOf(sweep, point);
    report->inputs = EntriesOf(mwstage::InputQuantities(), point.inputs.core);
    // The transistor's record is read from the outcome here, while HfstagePoint reads it from the
    // inputs.
    report->record = EntriesOf(mwstage::TransistorFields(), point.outcome.transistor);
    report->results = EntriesOf(mwstage::ResultQuantities(), point.outcome);
    MwstageNotes(point.outcome, report);
    const double f = point.inputs.core.F;
    // When RIN or XIN was not reached the impedance stays empty, but the frequency and the
    // description are still filled in.
    report->input = {ImpedanceOf(report->results, "RIN", "XIN"), f, "RIN + jXIN at F"};
    report->output = {ImpedanceOf(report->results, "RN", "XN"), f, "RN + jXN at F"};
    if (!sweeps) return Status::Ok();
    const auto inputs = mwstage::InputQuantities();
    const auto results = mwstage::ResultQuantities();
    const auto calculate = [](const mwstage::StageInputs& in) {
      return mwstage::StageCalculation(in);
    };
    // Two results over two inputs make four curves of 25 calculations, 100 in all, which is why
    // the caller can leave them out. The curves come in the order eta over F, eta over P1, then
    // the same for KP.
    for (const char* result : {"eta", "KP"}) {
      AddSweep(point.inputs.core, inputs[mwstage::kInputF], results, result, Factors(0.7, 1.3),
               calculate, report);
      AddSweep(point.inputs.core, inputs[mwstage::kInputP1], results, result, Factors(0.5, 1.2),
               calculate, report);
    }
    return Status::Ok();
  });
}

namespace {

// The failed check of an hfstage outcome, then its fault.
void HfstageNotes(const hfstage::StageOutcome& out, PointReport* report) {
  // A fault in the calculation itself hides the failed check. With a fault at another place both
  // notes are added, check first, and the fault's text replaces the check's in no_mode.
  const bool stopped = out.fault && out.fault->place == hfstage::FaultPlace::Calculation;
  if (!stopped && out.failed_check != hfstage::LimitCheck::None) {
    const std::string text = LimitCheckText(out.failed_check);
    report->notes.push_back(NoteOf(hfstage::CodeOf(out.failed_check), text));
    report->no_mode = "check failed: " + text;
  }
  if (out.fault) {
    report->no_mode = FaultText(*out.fault);
    report->notes.push_back(OwnNote("fault", report->no_mode));
  }
}

}  // namespace

Status HfstagePoint(const HfstageOptions& options, bool sweeps, PointReport* report) {
  return WithHfstageStages(options, [&](const Sweep<HfstageStages>& sweep) {
    Point<HfstageStages> point;
    if (Status one = OnePoint(sweep, &point); !one.ok()) return one;
    report->program = "hfstage";
    report->transistor = NameOf(sweep, point);
    report->inputs = EntriesOf(hfstage::InputQuantities(), point.inputs.core);
    report->record = EntriesOf(hfstage::TransistorFields(), point.inputs.core.transistor);
    report->results = EntriesOf(hfstage::ResultQuantities(), point.outcome);
    HfstageNotes(point.outcome, report);
    const double f = point.inputs.core.F;
    report->input = {ImpedanceOf(report->results, "RIN", "XIN"), f, "RIN + jXIN at F"};
    // The load is a resistance alone, so no reactance symbol is passed.
    report->output = {ImpedanceOf(report->results, "RL", ""), f, "RL at F"};
    if (!sweeps) return Status::Ok();
    const auto inputs = hfstage::InputQuantities();
    const auto results = hfstage::ResultQuantities();
    const auto calculate = [](const hfstage::StageInputs& in) {
      return hfstage::StageCalculation(in);
    };
    const double at_angle = point.inputs.core.T;
    std::vector<double> angles;  // 60 to 120 degrees as factors of the point's angle
    // AddSweep multiplies by the point's value, so dividing by it first fixes the range: at 90
    // degrees the first factor is 60 / 90, which leads back to 60. An angle of 0 makes these
    // factors infinite, and the test of at_angle below keeps them from being used.
    for (const double degrees : Factors(60.0, 120.0)) angles.push_back(degrees / at_angle);
    for (const char* result : {"eta", "KP"}) {
      AddSweep(point.inputs.core, inputs[hfstage::kInputF], results, result, Factors(0.7, 1.3),
               calculate, report);
      AddSweep(point.inputs.core, inputs[hfstage::kInputP1], results, result, Factors(0.5, 1.2),
               calculate, report);
      if (at_angle > 0) {
        AddSweep(point.inputs.core, inputs[hfstage::kInputT], results, result, angles, calculate,
                 report);
      }
    }
    return Status::Ok();
  });
}

namespace {

// The stop or fault of an mwmult outcome.
void MwmultNotes(const mwmult::ScriptedInputs& in, const mwmult::Outcome& out,
                 PointReport* report) {
  using mwmult::Status;
  // The first two statuses leave no note, and the refusal and the three stops add their own and
  // return. Just the mathematical error and the arithmetic fault break out of the switch, to share
  // the "fault" note after it.
  switch (out.status) {
    case Status::Report:
    case Status::AmplitudeKnown: return;
    case Status::Refused:
      report->no_mode = "refused: " + mwmult::RefusalText(out.refusal, in.parameters);
      report->notes.push_back(OwnNote("refused", report->no_mode));
      return;
    case Status::Unsuitable:
    case Status::SmallerAmplitude:
    case Status::PulseCurrent: {
      report->no_mode = kit::Cp866ToUtf8(mwmult::StopText(out.status));
      // The result of CodeOf is dereferenced directly, so a status added to this group must have a
      // code there.
      report->notes.push_back(NoteOf(*mwmult::CodeOf(out.status), report->no_mode));
      return;
    }
    case Status::MathematicalError:
      report->no_mode = "mathematical error: " + mwmult::MathErrorText(out.math, in.parameters);
      break;
    case Status::ArithmeticFault:
      report->no_mode = "arithmetic fault at step " +
                        std::string(mwmult::StepName(out.fault.step)) + ": " +
                        std::string(kit::ErrorText(out.fault.number));
      break;
  }
  report->notes.push_back(OwnNote("fault", report->no_mode));
}

}  // namespace

// Follows the same path as the other two functions but sets neither a transistor nor a record, so
// those fields of the report keep what the caller had in them.
Status MwmultPoint(const MwmultOptions& options, bool sweeps, PointReport* report) {
  return WithMwmultModes(options, [&](const Sweep<MwmultModes>& sweep) {
    Point<MwmultModes> point;
    if (Status one = OnePoint(sweep, &point); !one.ok()) return one;
    report->program = "mwmult";
    report->inputs = EntriesOf(mwmult::InputQuantities(), point.inputs);
    report->results = EntriesOf(mwmult::ResultQuantities(), point.outcome);
    MwmultNotes(point.inputs, point.outcome, report);
    const double fv = point.inputs.parameters.FV;
    const double n = point.inputs.parameters.N;
    report->input = {ImpedanceOf(report->results, "R1", "X1"), fv, "R1 + jX1 at FV"};
    std::optional<std::complex<double>> load = ImpedanceOf(report->results, "RN", "XN");
    // RN and XN describe elements in parallel, while the report holds series impedances as the
    // other cores give them, so the pair is converted first. An unreached load stays empty.
    if (load) load = SeriesOfParallel(load->real(), load->imag());
    // The output is matched at N times the input frequency: FV = 2 with N = 3 gives 6 in the same
    // unit.
    report->output = {load, n * fv, "RN parallel to jXN, at N*FV"};
    if (!sweeps) return Status::Ok();
    const auto inputs = mwmult::InputQuantities();
    const auto results = mwmult::ResultQuantities();
    const MwmultModes modes;
    const auto calculate = [&modes](const mwmult::ScriptedInputs& in) {
      // Calculate gets a copy of its own, so nothing it might change reaches the inputs that
      // AddSweep prepared. `modes` is captured by reference and outlives the calls below.
      mwmult::ScriptedInputs copy = in;
      return modes.Calculate(copy);
    };
    for (const char* result : {"NK", "KP"}) {
      // The inputs are looked up by symbol here, where the other cores use index constants. The
      // power swept is PN, not P1.
      AddSweep(point.inputs, QuantityNamed(inputs, "FV"), results, result, Factors(0.7, 1.3),
               calculate, report);
      AddSweep(point.inputs, QuantityNamed(inputs, "PN"), results, result, Factors(0.5, 1.2),
               calculate, report);
    }
    return Status::Ok();
  });
}

}  // namespace rfstage
