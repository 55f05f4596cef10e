/*
 * Fits the multiplier core to the generic sweep: the constructor lays out the columns, Calculate
 * runs the core at one point, and Render turns inputs and outcome into one row for the sink.
 * Render fills the cells by a running position, so its order and the constructor's have to change
 * together. Calculate also clears a typed amplitude that was not used, so the inputs it leaves
 * behind show the amplitude only where it entered the result.
 */
#include "rfstage/mwmult_sweep.h"

#include <string>

#include "console/cp866.h"
#include "mwmult/stop_codes.h"
#include "rfstage/fault_words.h"
#include "rfstage/quantity_cells.h"
#include "rfstage/validity.h"
#include "rfstage/warning_codes.h"

namespace rfstage {

namespace {

// The kit's error number that matches a mathematical error.
kit::ErrorNumber NumberOf(mwmult::MathFault fault) {
  switch (fault) {
    case mwmult::MathFault::ZeroDivisor: return kit::ErrorNumber::DivisionByZero;
    case mwmult::MathFault::Overflow: return kit::ErrorNumber::Overflow;
    case mwmult::MathFault::PowerUnreachable: return kit::ErrorNumber::IllegalFunctionCall;
  }
  // Reached only by a value outside the enumerators above; it gives every path a return.
  return kit::ErrorNumber::IllegalFunctionCall;
}

// The cells of how the calculation ended: the stop, and after the results the fault, its
// error number, its step and the error number in words.
struct EndCells {
  Cell* stop;
  Cell* fault;
  Cell* error;
  Cell* step;
  Cell* words;
};

// All five cells are emptied first, because Render reuses its row and each case sets only what it
// needs; a fault from an earlier point would otherwise stay visible.
void SetEnd(const mwmult::ScriptedInputs& in, const mwmult::Outcome& out, const EndCells& cells) {
  using mwmult::Status;
  *cells.stop = *cells.fault = *cells.error = *cells.step = *cells.words = std::monostate{};
  switch (out.status) {
    case Status::Report:
    case Status::AmplitudeKnown: break;
    // A refusal has a text but no error number or step, so those cells stay empty.
    case Status::Refused: *cells.fault = mwmult::RefusalText(out.refusal, in.parameters); break;
    case Status::Unsuitable:
    case Status::SmallerAmplitude:
    case Status::PulseCurrent: *cells.stop = kit::Cp866ToUtf8(mwmult::StopText(out.status)); break;
    // The core's own kind of mathematical error has to go through NumberOf to get a number,
    // whereas an arithmetic fault already carries one.
    case Status::MathematicalError:
      *cells.fault = "mathematical error: " + mwmult::MathErrorText(out.math, in.parameters);
      *cells.error = std::int64_t{static_cast<int>(NumberOf(out.math.kind))};
      *cells.step = std::string(mwmult::StepName(out.math.step));
      SetFaultWords(NumberOf(out.math.kind), *cells.words);
      break;
    case Status::ArithmeticFault:
      *cells.fault = std::string(kit::ErrorText(out.fault.number));
      *cells.error = std::int64_t{static_cast<int>(out.fault.number)};
      *cells.step = std::string(mwmult::StepName(out.fault.step));
      SetFaultWords(out.fault.number, *cells.words);
      break;
  }
}

}  // namespace

// The inputs come first so that an input's index is its column, as InputColumn assumes.
MwmultModes::MwmultModes() {
  AppendColumns(mwmult::InputQuantities(), &columns_);
  columns_.push_back({"stop", ColumnKind::kText, {}});
  AppendColumns(mwmult::ResultQuantities(), &columns_);
  columns_.insert(columns_.end(), {{"fault", ColumnKind::kText, {}},
                                   {"error", ColumnKind::kWhole, {}},
                                   {"step", ColumnKind::kText, {}},
                                   FaultWordsColumn("error_text")});
  AppendColumns(mwmult::StopQuantities(), &columns_);
  columns_.push_back({std::string(kCodesColumn), ColumnKind::kList, {}});
  for (Column& column : ValidityColumns()) columns_.push_back(std::move(column));
  // Built last, from the complete list of columns.
  validity_ = Validity(columns_);
}

// Any status but AmplitudeKnown after Prepare ends the calculation there, and the typed amplitude
// is dropped as unused.
MwmultModes::Outcome MwmultModes::Calculate(Inputs& in) const {
  mwmult::Outcome outcome = mwmult::Prepare(in.parameters);
  if (outcome.status != mwmult::Status::AmplitudeKnown) {
    in.amplitude.reset();
    return outcome;
  }
  // Copied because outcome is overwritten next, while a second Complete must start from the same
  // prepared mode.
  const mwmult::ModeResults first = outcome.mode;
  outcome = mwmult::Complete(in.parameters, first);
  // The typed amplitude is tried once; if the core still asks for a smaller one, that outcome is
  // returned as it is.
  if (outcome.status == mwmult::Status::SmallerAmplitude && in.amplitude) {
    return mwmult::Complete(in.parameters, first, in.amplitude);
  }
  in.amplitude.reset();  // not asked for, so not taken
  return outcome;
}

void MwmultModes::Render(const Inputs& in, const Outcome& out, RowSink& sink) const {
  // One row per thread lets the text cells keep their storage from point to point; the price is
  // that each cell must be set anew every time.
  thread_local Row row;
  row.resize(columns_.size());
  std::size_t at = 0;
  SetCells(mwmult::InputQuantities(), in, row, &at);
  // The stop cell lies before the results but is set after them by SetEnd. The reference stays
  // valid because the row is not resized again.
  Cell& stop = row[at++];
  SetCells(mwmult::ResultQuantities(), out, row, &at);
  SetEnd(in, out, {&stop, &row[at], &row[at + 1], &row[at + 2], &row[at + 3]});
  at += 4;
  SetCells(mwmult::StopQuantities(), out, row, &at);
  // A status without a code gives an empty text, not an empty cell.
  const kit::ConditionCode* code = mwmult::CodeOf(out.status);
  if (!std::holds_alternative<std::string>(row[at])) row[at] = std::string();
  std::get<std::string>(row[at]).assign(code != nullptr ? code->code : "");  // keeps its storage
  // Judged once the cells before the validity columns hold this point's values.
  validity_.Judge(row);
  sink.Take(row);
}

}  // namespace rfstage
