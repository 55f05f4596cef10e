#include "rfstage/mwmult_sweep.h"

#include <array>
#include <cctype>
#include <new>
#include <type_traits>

#include "console/cp866.h"
#include "mwmult/parameter_reader.h"

namespace rfstage {

namespace {

// The header of each of the nineteen values, in the file's order, with its unit.
// clang-format off
constexpr std::array<const char*, kMwmultValues> kValueHeaders = {
    "PN_W", "U0_V",   "FV_Hz",  "N",      "Q_deg", "H",    "U_V",  "SG_S", "FG_Hz", "C1_F",
    "C2_F", "RB_Ohm", "RA_Ohm", "RK_Ohm", "L1_H",  "L2_H", "L3_H", "IR_A", "T_C"};
// clang-format on

// Columns after the nineteen inputs.
enum Column : int {
  kIN_typed = kMwmultValues,
  kStop,
  kUK,
  kIN,
  kIM,
  kIK,
  kIA,
  kUA,
  kUB,
  kB,
  kR1,
  kX1,
  kKP,
  kPV,
  kP0,
  kNK,
  kPP,
  kRN,
  kXN,
  kFault,
  kError,
  kStep,
  kColumns
};

std::vector<rfstage::Column> MakeColumns() {
  using K = ColumnKind;
  std::vector<rfstage::Column> columns;
  for (int i = 0; i < kMwmultValues; ++i) {
    columns.push_back(
        {kValueHeaders[static_cast<std::size_t>(i)], i == 3 ? K::kWhole : K::kNumber, {}});
  }
  columns.insert(columns.end(), {
                                    {"IN_typed_A", K::kNumber, {"amplitude"}},
                                    {"stop", K::kText, {}},
                                    {"UK_V", K::kNumber, {}},
                                    {"IN_A", K::kNumber, {}},
                                    {"IM_A", K::kNumber, {}},
                                    {"IK_A", K::kNumber, {}},
                                    {"IA_A", K::kNumber, {}},
                                    {"UA_V", K::kNumber, {}},
                                    {"UB_V", K::kNumber, {}},
                                    {"B_Ohm", K::kNumber, {}},
                                    {"R1_Ohm", K::kNumber, {}},
                                    {"X1_Ohm", K::kNumber, {}},
                                    {"KP", K::kNumber, {"gain"}},
                                    {"PV_W", K::kNumber, {"excitation"}},
                                    {"P0_W", K::kNumber, {"consumed"}},
                                    {"NK", K::kNumber, {"efficiency", "eta"}},
                                    {"PP_W", K::kNumber, {"dissipation"}},
                                    {"RN_Ohm", K::kNumber, {}},
                                    {"XN_Ohm", K::kNumber, {}},
                                    {"fault", K::kText, {}},
                                    {"error", K::kWhole, {}},
                                    {"step", K::kText, {}},
                                });
  return columns;
}

// The kit's error number that matches a mathematical error.
kit::ErrorNumber NumberOf(mwmult::MathFault fault) {
  switch (fault) {
    case mwmult::MathFault::ZeroDivisor: return kit::ErrorNumber::DivisionByZero;
    case mwmult::MathFault::Overflow: return kit::ErrorNumber::Overflow;
    case mwmult::MathFault::PowerUnreachable: return kit::ErrorNumber::IllegalFunctionCall;
  }
  return kit::ErrorNumber::IllegalFunctionCall;
}

// A computed point: the parameter set, the amplitude taken (if one was) and the outcome.
struct ModePoint {
  mwmult::ParameterSet set;  // the nineteen values of the point
  bool typed;                // whether the typed amplitude was taken
  float amplitude;           // the typed amplitude, when taken
  mwmult::Outcome outcome;   // what the calculation gave
};
static_assert(std::is_trivially_copyable_v<ModePoint>);

class ModeSource : public PointSource {
 public:
  explicit ModeSource(MwmultInputs inputs) : inputs_(std::move(inputs)), columns_(MakeColumns()) {
    for (const MwmultAxis& axis : inputs_.axes) {
      axes_.push_back({axis.option, axis.value == kMwmultValues ? kIN_typed : axis.value,
                       axis.values.size(), axis.values.spacing() == Spacing::kLogarithmic,
                       axis.values.at(0)});
    }
  }

  const std::vector<rfstage::Column>& columns() const override { return columns_; }
  const std::vector<Axis>& axes() const override { return axes_; }

  std::size_t ResultSize() const override { return sizeof(ModePoint); }

  void Compute(const std::vector<std::size_t>& index, void* result) override {
    mwmult::ParameterSet set = inputs_.base;
    std::optional<float> typed;
    for (std::size_t i = 0; i < inputs_.axes.size(); ++i) {
      const MwmultAxis& axis = inputs_.axes[i];
      const float value = axis.values.at(index[i]);
      if (axis.value == kMwmultValues) {
        typed = value;
        continue;
      }
      const mwmult::ParameterName& name =
          mwmult::kParameterNames[static_cast<std::size_t>(axis.value)];
      if (name.integer != nullptr) {
        set.*name.integer = static_cast<int>(value);  // whole and within 2^24: checked when read
      } else {
        set.*name.real = value;
      }
    }
    // As the dialogue: the computed amplitude first; the typed one only where the dialogue
    // would ask for a smaller amplitude.
    mwmult::Outcome outcome = mwmult::Prepare(set);
    if (outcome.status == mwmult::Status::AmplitudeKnown) {
      const mwmult::ModeResults first = outcome.mode;
      outcome = mwmult::Complete(set, first);
      if (outcome.status == mwmult::Status::SmallerAmplitude && typed) {
        outcome = mwmult::Complete(set, first, typed);
      } else {
        typed.reset();  // not asked for, so not taken
      }
    } else {
      typed.reset();
    }
    new (result) ModePoint{set, typed.has_value(), typed.value_or(0.0f), outcome};
  }

  void Render(const void* result, RowSink& sink) const override {
    thread_local Row row;
    row.resize(kColumns);
    const auto& point = *static_cast<const ModePoint*>(result);
    Fill(point.set, point.typed ? std::optional<float>(point.amplitude) : std::nullopt,
         point.outcome, row);
    sink.Take(row);
  }

 private:
  // The row of a point; every cell is set.
  static void Fill(const mwmult::ParameterSet& set, std::optional<float> typed,
                   const mwmult::Outcome& out, Row& row_) {
    for (Cell& cell : row_) cell = std::monostate{};
    for (int i = 0; i < kMwmultValues; ++i) {
      const mwmult::ParameterName& name = mwmult::kParameterNames[static_cast<std::size_t>(i)];
      if (name.integer != nullptr) {
        row_[static_cast<std::size_t>(i)] = std::int64_t{set.*name.integer};
      } else {
        row_[static_cast<std::size_t>(i)] = static_cast<float>(set.*name.real);
      }
    }
    if (typed) row_[kIN_typed] = *typed;
    const mwmult::ModeResults& m = out.mode;
    int reached = kUK;  // the quantities this outcome has computed: columns kUK up to before it
    using mwmult::Status;
    switch (out.status) {
      case Status::Report: reached = kFault; break;
      case Status::AmplitudeKnown: break;
      case Status::Refused: row_[kFault] = mwmult::RefusalText(out.refusal, set); break;
      case Status::Unsuitable: row_[kStop] = kit::Cp866ToUtf8(mwmult::StopText(out.status)); break;
      case Status::SmallerAmplitude:
        row_[kStop] = kit::Cp866ToUtf8(mwmult::StopText(out.status));
        reached = kIM;
        break;
      case Status::PulseCurrent:
        row_[kStop] = kit::Cp866ToUtf8(mwmult::StopText(out.status));
        reached = kIA;
        break;
      case Status::MathematicalError:
        row_[kFault] = "mathematical error: " + mwmult::MathErrorText(out.math, set);
        row_[kError] = std::int64_t{static_cast<int>(NumberOf(out.math.kind))};
        row_[kStep] = std::string(mwmult::StepName(out.math.step));
        break;
      case Status::ArithmeticFault:
        row_[kFault] = std::string(kit::ErrorText(out.fault.number));
        row_[kError] = std::int64_t{static_cast<int>(out.fault.number)};
        row_[kStep] = std::string(mwmult::StepName(out.fault.step));
        break;
    }
    const kit::Single* values[] = {&m.UK, &m.IN, &m.IM, &m.IK, &m.IA, &m.UA, &m.UB, &m.B, &m.R1,
                                   &m.X1, &m.KP, &m.PV, &m.P0, &m.NK, &m.PP, &m.RN, &m.XN};
    for (int c = kUK; c < reached; ++c) {
      row_[static_cast<std::size_t>(c)] = static_cast<float>(*values[c - kUK]);
    }
  }

  MwmultInputs inputs_;
  std::vector<rfstage::Column> columns_;
  std::vector<Axis> axes_;
};

}  // namespace

int MwmultValueIndex(const std::string& name) {
  for (int i = 0; i < kMwmultValues; ++i) {
    const std::string_view known = mwmult::kParameterNames[static_cast<std::size_t>(i)].name;
    bool same = known.size() == name.size();
    for (std::size_t k = 0; same && k < name.size(); ++k) {
      same = std::toupper(static_cast<unsigned char>(name[k])) == known[k];
    }
    if (same) return i;
  }
  return -1;
}

std::unique_ptr<PointSource> MwmultModes(MwmultInputs inputs) {
  return std::make_unique<ModeSource>(std::move(inputs));
}

}  // namespace rfstage
