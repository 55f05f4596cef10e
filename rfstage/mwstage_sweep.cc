#include "rfstage/mwstage_sweep.h"

#include <array>
#include <limits>
#include <new>
#include <type_traits>

#include "console/cp866.h"
#include "rfstage/number_text.h"

namespace rfstage {

namespace {

using mwstage::TransistorParameters;

constexpr float kBig = std::numeric_limits<float>::max();

// The fields of a record in the order of the parameter set, with their checks.
struct MwField {
  FieldRule rule;
  kit::Single TransistorParameters::*member;
};

// clang-format off
const std::array<MwField, 21> kMwFields = {{
    {{"F1_Hz", 0, kBig}, &TransistorParameters::F1},
    {{"R1_Ohm", 0, kBig}, &TransistorParameters::R1},
    {{"R2_Ohm", 0, kBig}, &TransistorParameters::R2},
    {{"R3_Ohm", 0, kBig}, &TransistorParameters::R3},
    {{"C1_F", 0, kBig}, &TransistorParameters::C1},
    {{"C2_F", 0, kBig}, &TransistorParameters::C2},
    {{"C3_F", 0, kBig}, &TransistorParameters::C3},
    {{"L1_H", 0, kBig}, &TransistorParameters::L1},
    {{"L2_H", 0, kBig}, &TransistorParameters::L2},
    {{"L3_H", 0, kBig}, &TransistorParameters::L3},
    {{"H", 0, kBig}, &TransistorParameters::H},
    {{"T_C", -273.15f, kBig}, &TransistorParameters::T},
    {{"U1_V", 0, kBig}, &TransistorParameters::U1},
    {{"U2_V", 0, kBig}, &TransistorParameters::U2},
    {{"P2_W", 0, kBig}, &TransistorParameters::P2},
    {{"S1_S", 0, kBig}, &TransistorParameters::S1},
    {{"F2_Hz", 0, kBig}, &TransistorParameters::F2},
    {{"K1", 0, kBig}, &TransistorParameters::K1},
    {{"P3_W", 0, kBig}, &TransistorParameters::P3},
    {{"U0_V", 0, kBig}, &TransistorParameters::U0},
    {{"scheme", 1, 2, true}, &TransistorParameters::scheme},
}};
// clang-format on

std::string Utf8(std::string_view cp866) { return kit::Cp866ToUtf8(cp866); }

std::string SchemeText(mwstage::Scheme scheme) { return Utf8(mwstage::SchemeLabel(scheme)); }

// Which input an axis of the grid is.
enum class Input { kTransistor, kF, kP1, kU0, kU4 };

struct Inputs {
  std::vector<Axis> axes;
  std::vector<Input> kinds;
};

Inputs MakeAxes(const MwstageInputs& in, bool search, int transistor_column, int f_column,
                int p1_column, int u0_column, int u4_column) {
  Inputs out;
  auto add = [&](const std::string& option) {
    for (const Input kind : out.kinds) {
      if ((option == "--transistor" && kind == Input::kTransistor) ||
          (option == "--freq" && kind == Input::kF) ||
          (option == "--power" && kind == Input::kP1) ||
          (option == "--supply" && kind == Input::kU0) ||
          (option == "--bias" && kind == Input::kU4)) {
        return;
      }
    }
    Axis axis;
    axis.option = option;
    Input kind;
    const Values* values = nullptr;
    if (option == "--transistor") {
      if (search) return;
      kind = Input::kTransistor;
      axis.column = transistor_column;
      axis.size = in.transistors.size();
    } else if (option == "--freq") {
      kind = Input::kF, values = &in.F, axis.column = f_column;
    } else if (option == "--power") {
      kind = Input::kP1, values = &in.P1, axis.column = p1_column;
    } else if (option == "--supply") {
      if (search || !in.U0) return;
      kind = Input::kU0, values = &*in.U0, axis.column = u0_column;
    } else if (option == "--bias") {
      if (search) return;
      kind = Input::kU4, values = &in.U4, axis.column = u4_column;
    } else {
      return;
    }
    if (values != nullptr) {
      axis.size = values->size();
      axis.logarithmic = values->spacing() == Spacing::kLogarithmic;
      axis.first = values->at(0);
    }
    out.axes.push_back(axis);
    out.kinds.push_back(kind);
  };
  for (const std::string& option : in.order) add(option);
  for (const char* option : {"--transistor", "--freq", "--power", "--supply", "--bias"})
    add(option);
  return out;
}

// Column numbers of the stage rows.
enum StageColumn : int {
  kNumber,
  kName,
  kScheme,
  kF,
  kP1,
  kU0,
  kU4,
  kU0Used,
  kU0Raised,
  kPout,
  kPEX,
  kKP,
  kP0,
  kPD,
  kEta,
  kResU1,
  kResU2,
  kResP2,
  kTcase,
  kUK,
  kStress,
  kIK,
  kIK0,
  kRN,
  kXN,
  kIB,
  kTheta,
  kRIN,
  kXIN,
  kRST,
  kWarnings,
  kError,
  kStep,
  kStageColumns
};

std::vector<Column> StageColumns() {
  using K = ColumnKind;
  return {
      {"number", K::kWhole, {"transistor"}},
      {"name", K::kText, {}},
      {"scheme", K::kText, {}},
      {"F_Hz", K::kNumber, {"freq", "frequency"}},
      {"P1_W", K::kNumber, {"power"}},
      {"U0_V", K::kNumber, {"supply"}},
      {"U4_V", K::kNumber, {"bias"}},
      {"U0_used_V", K::kNumber, {"supply_used"}},
      {"U0_raised", K::kFlag, {"raised"}},
      {"Pout_W", K::kNumber, {"output"}},
      {"PEX_W", K::kNumber, {"excitation"}},
      {"KP", K::kNumber, {"gain"}},
      {"P0_W", K::kNumber, {"consumed"}},
      {"PD_W", K::kNumber, {"dissipation"}},
      {"eta", K::kNumber, {"efficiency"}},
      {"res_U1", K::kNumber, {"collector_reserve"}},
      {"res_U2", K::kNumber, {"base_reserve"}},
      {"res_P2", K::kNumber, {"dissipation_reserve"}},
      {"Tcase_C", K::kNumber, {"case_temperature"}},
      {"UK_V", K::kNumber, {}},
      {"UK_U0", K::kNumber, {"stress"}},
      {"IK_A", K::kNumber, {}},
      {"IK0_A", K::kNumber, {}},
      {"RN_Ohm", K::kNumber, {}},
      {"XN_Ohm", K::kNumber, {}},
      {"IB_A", K::kNumber, {}},
      {"theta_deg", K::kNumber, {"angle"}},
      {"RIN_Ohm", K::kNumber, {}},
      {"XIN_Ohm", K::kNumber, {}},
      {"RST_Ohm", K::kNumber, {}},
      {"warnings", K::kText, {}},
      {"error", K::kWhole, {}},
      {"step", K::kText, {}},
  };
}

// The UTF-8 text of each warning, converted once.
const std::string& WarningUtf8(mwstage::Warning warning) {
  static const std::array<std::string, 6> kTexts = [] {
    std::array<std::string, 6> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      texts[i] = Utf8(mwstage::WarningText(static_cast<mwstage::Warning>(i)));
    }
    return texts;
  }();
  return kTexts[static_cast<std::size_t>(warning)];
}

// The warnings in screen order, "; " between them; the self-excitation warning with RST.
void WarningsText(const mwstage::StageOutcome& outcome, std::string* text) {
  text->clear();
  for (const mwstage::Warning warning : outcome.warnings()) {
    if (!text->empty()) *text += "; ";
    *text += WarningUtf8(warning);
    const bool rst_shown =
        !(outcome.fault && outcome.fault->place == mwstage::FaultPlace::SelfExcitationLabel);
    if (warning == mwstage::Warning::SelfExcitation && rst_shown) *text += SingleText(outcome.RST);
  }
}

// A computed point: its inputs and what the calculation gave.
struct StagePoint {
  const MwTransistor* transistor;  // the entry of the transistor list
  float F, P1, U0, U4;             // the inputs (U0 as given, before any raise)
  mwstage::StageOutcome outcome;   // the calculation's values, warnings and fault
};
static_assert(std::is_trivially_copyable_v<StagePoint>);

class StageSource : public PointSource {
 public:
  StageSource(std::vector<MwTransistor> transistors, MwstageInputs inputs)
      : transistors_(std::move(transistors)), inputs_(std::move(inputs)), columns_(StageColumns()) {
    Inputs axes = MakeAxes(inputs_, false, kNumber, kF, kP1, kU0, kU4);
    axes_ = std::move(axes.axes);
    kinds_ = std::move(axes.kinds);
  }

  const std::vector<Column>& columns() const override { return columns_; }
  const std::vector<Axis>& axes() const override { return axes_; }

  std::size_t ResultSize() const override { return sizeof(StagePoint); }

  void Compute(const std::vector<std::size_t>& index, void* result) override {
    const MwTransistor* transistor = nullptr;
    mwstage::StageInputs in;  // a fresh run: PI 3.141593, RL = γ1 = 0
    std::optional<float> U0;
    float U4 = 0.0f;
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
      switch (kinds_[i]) {
        case Input::kTransistor: transistor = &transistors_[inputs_.transistors[index[i]]]; break;
        case Input::kF: in.F = inputs_.F.at(index[i]); break;
        case Input::kP1: in.P1 = inputs_.P1.at(index[i]); break;
        case Input::kU0: U0 = inputs_.U0->at(index[i]); break;
        case Input::kU4: U4 = inputs_.U4.at(index[i]); break;
      }
    }
    in.transistor = transistor->numbers;
    if (U0) in.transistor.U0 = *U0;
    in.transistor.U4 = U4;
    new (result) StagePoint{
        transistor, in.F, in.P1, in.transistor.U0, in.transistor.U4, mwstage::StageCalculation(in)};
  }

  void Render(const void* result, RowSink& sink) const override {
    thread_local Row row;
    row.resize(kStageColumns);
    const auto& point = *static_cast<const StagePoint*>(result);
    Fill(*point.transistor, point, row);
    sink.Take(row);
  }

 private:
  // The row of a point; every cell is set.
  static void Fill(const MwTransistor& transistor, const StagePoint& in, Row& row_) {
    const mwstage::StageOutcome& out = in.outcome;
    // Every cell but the three texts, which are always set (and keep their storage).
    for (std::size_t i = 0; i < row_.size(); ++i) {
      if (i != kName && i != kScheme && i != kWarnings) row_[i] = std::monostate{};
    }
    if (transistor.id.number != 0) row_[kNumber] = std::int64_t{transistor.id.number};
    row_[kName] = transistor.id.name;
    static const std::string kSchemes[] = {SchemeText(mwstage::Scheme::CommonBase),
                                           SchemeText(mwstage::Scheme::CommonEmitter)};
    row_[kScheme] = kSchemes[out.scheme == mwstage::Scheme::CommonBase ? 0 : 1];
    row_[kF] = in.F;
    row_[kP1] = in.P1;
    row_[kU0] = in.U0;
    row_[kU4] = in.U4;
    if (!std::holds_alternative<std::string>(row_[kWarnings])) row_[kWarnings] = std::string();
    WarningsText(out, &std::get<std::string>(row_[kWarnings]));
    const bool calculated = !out.fault || out.fault->place == mwstage::FaultPlace::Report;
    if (out.fault) {
      row_[kError] = std::int64_t{static_cast<int>(out.fault->number)};
      row_[kStep] = std::string(out.fault->step.view());
    }
    if (!calculated) return;
    const mwstage::StageResults& r = out.results;
    row_[kU0Used] = static_cast<float>(out.transistor.U0);
    row_[kU0Raised] = out.supply_raised;
    row_[kPEX] = static_cast<float>(r.PEX);
    row_[kKP] = static_cast<float>(r.KP);
    row_[kP0] = static_cast<float>(r.P0);
    row_[kPD] = static_cast<float>(r.PD);
    row_[kEta] = static_cast<float>(r.eta);
    row_[kUK] = static_cast<float>(r.UK);
    row_[kIK] = static_cast<float>(r.IK);
    row_[kIK0] = static_cast<float>(r.IK0);
    row_[kRN] = static_cast<float>(r.RN);
    row_[kXN] = static_cast<float>(r.XN);
    row_[kIB] = static_cast<float>(r.IB);
    row_[kTheta] = static_cast<float>(r.theta);
    row_[kRIN] = static_cast<float>(r.RIN);
    row_[kXIN] = static_cast<float>(r.XIN);
    if (out.Has(mwstage::Warning::SelfExcitation)) row_[kRST] = out.RST;
    // The report's computed values, up to the line of a fault among them.
    const mwstage::ReportValues& v = out.report;
    const int reached = out.fault ? static_cast<int>(out.fault->line) : 99;
    // clang-format off
    const std::pair<mwstage::ReportLine, std::pair<int, float>> lines[] = {
        {mwstage::ReportLine::OutputPower, {kPout, v.output_power}},
        {mwstage::ReportLine::CollectorReserve, {kResU1, v.collector_reserve}},
        {mwstage::ReportLine::BaseReserve, {kResU2, v.base_reserve}},
        {mwstage::ReportLine::DissipationReserve, {kResP2, v.dissipation_reserve}},
        {mwstage::ReportLine::CaseTemperature, {kTcase, v.case_temperature}},
        {mwstage::ReportLine::RegimeStress, {kStress, v.regime_stress}},
    };
    // clang-format on
    for (const auto& [line, cell] : lines) {
      if (static_cast<int>(line) < reached)
        row_[static_cast<std::size_t>(cell.first)] = cell.second;
    }
  }

  std::vector<MwTransistor> transistors_;
  MwstageInputs inputs_;
  std::vector<Column> columns_;
  std::vector<Axis> axes_;
  std::vector<Input> kinds_;
};

enum SearchColumn : int {
  kSearchF,
  kSearchP1,
  kSearchNumber,
  kSearchName,
  kSearchF2,
  kSearchP3,
  kSearchK1,
  kSearchScheme,
  kSearchError,
  kSearchStep,
  kSearchColumns
};

// A computed search: its inputs and the rows it listed.
struct SearchPoint {
  float F, P1;                     // the inputs
  mwstage::SearchOutcome outcome;  // the listed records, or a fault
};
static_assert(std::is_trivially_copyable_v<SearchPoint>);

class SearchSource : public PointSource {
 public:
  explicit SearchSource(MwstageInputs inputs) : inputs_(std::move(inputs)) {
    using K = ColumnKind;
    columns_ = {{"F_Hz", K::kNumber, {"freq", "frequency"}},
                {"P1_W", K::kNumber, {"power"}},
                {"number", K::kWhole, {"transistor"}},
                {"name", K::kText, {}},
                {"F2_Hz", K::kNumber, {}},
                {"P3_W", K::kNumber, {}},
                {"K1", K::kNumber, {}},
                {"scheme", K::kText, {}},
                {"error", K::kWhole, {}},
                {"step", K::kText, {}}};
    Inputs axes = MakeAxes(inputs_, true, -1, kSearchF, kSearchP1, -1, -1);
    axes_ = std::move(axes.axes);
    kinds_ = std::move(axes.kinds);
  }

  const std::vector<Column>& columns() const override { return columns_; }
  const std::vector<Axis>& axes() const override { return axes_; }

  std::size_t ResultSize() const override { return sizeof(SearchPoint); }

  void Compute(const std::vector<std::size_t>& index, void* result) override {
    mwstage::SearchInputs in;  // a fresh run: no calculation yet, so RL = γ1 = 0
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
      if (kinds_[i] == Input::kF) in.F = inputs_.F.at(index[i]);
      if (kinds_[i] == Input::kP1) in.P1 = inputs_.P1.at(index[i]);
    }
    new (result) SearchPoint{in.F, in.P1, mwstage::CatalogueSearch(in)};
  }

  void Render(const void* result, RowSink& sink) const override {
    const auto& point = *static_cast<const SearchPoint*>(result);
    const mwstage::SearchOutcome& outcome = point.outcome;
    thread_local Row row_;
    row_.resize(kSearchColumns);
    for (const mwstage::SearchRow& found : outcome.rows()) {
      for (Cell& cell : row_) cell = std::monostate{};
      row_[kSearchF] = point.F;
      row_[kSearchP1] = point.P1;
      row_[kSearchNumber] = std::int64_t{found.record};
      row_[kSearchName] = Utf8(found.name);
      row_[kSearchF2] = found.F2;
      row_[kSearchP3] = found.P3;
      row_[kSearchK1] = found.K1;
      row_[kSearchScheme] = SchemeText(found.scheme);
      sink.Take(row_);
    }
    if (outcome.fault) {
      for (Cell& cell : row_) cell = std::monostate{};
      row_[kSearchF] = point.F;
      row_[kSearchP1] = point.P1;
      row_[kSearchNumber] = std::int64_t{outcome.last_loaded};
      row_[kSearchName] = Utf8(mwstage::CatalogueRecord(outcome.last_loaded).name);
      row_[kSearchError] = std::int64_t{static_cast<int>(outcome.fault->number)};
      row_[kSearchStep] = std::string(outcome.fault->step.view());
      sink.Take(row_);
    }
  }

 private:
  MwstageInputs inputs_;
  std::vector<Column> columns_;
  std::vector<Axis> axes_;
  std::vector<Input> kinds_;
};

class CatalogueSource : public PointSource {
 public:
  explicit CatalogueSource(std::vector<MwTransistor> transistors)
      : transistors_(std::move(transistors)) {
    columns_ = {{"number", ColumnKind::kWhole, {}}, {"name", ColumnKind::kText, {}}};
    for (const MwField& field : kMwFields) {
      columns_.push_back({std::string(field.rule.key),
                          field.rule.whole ? ColumnKind::kWhole : ColumnKind::kNumber,
                          {}});
    }
    axes_ = {{"--transistor", 0, transistors_.size(), false}};
  }

  const std::vector<Column>& columns() const override { return columns_; }
  const std::vector<Axis>& axes() const override { return axes_; }

  std::size_t ResultSize() const override { return sizeof(std::size_t); }

  void Compute(const std::vector<std::size_t>& index, void* result) override {
    new (result) std::size_t{index[0]};
  }

  void Render(const void* result, RowSink& sink) const override {
    const MwTransistor& t = transistors_[*static_cast<const std::size_t*>(result)];
    Row row(columns_.size());
    if (t.id.number != 0) row[0] = std::int64_t{t.id.number};
    row[1] = t.id.name;
    std::size_t at = 2;
    for (const MwField& field : kMwFields) {
      const float value = t.numbers.*field.member;
      if (field.rule.whole) {
        row[at++] = static_cast<std::int64_t>(value);
      } else {
        row[at++] = value;
      }
    }
    sink.Take(row);
  }

 private:
  std::vector<MwTransistor> transistors_;
  std::vector<Column> columns_;
  std::vector<Axis> axes_;
};

}  // namespace

std::span<const FieldRule> MwstageFields() {
  static const std::vector<FieldRule> rules = [] {
    std::vector<FieldRule> out;
    for (const MwField& field : kMwFields) out.push_back(field.rule);
    return out;
  }();
  return rules;
}

std::vector<MwTransistor> MwstageTransistors(const std::vector<PartRecord>& parts) {
  std::vector<MwTransistor> list;
  for (int k = 1; k <= mwstage::kCatalogueSize; ++k) {
    const mwstage::TransistorRecord& record = mwstage::CatalogueRecord(k);
    list.push_back({{k, Utf8(record.name)}, mwstage::ParametersOf(record)});
  }
  for (const PartRecord& part : parts) {
    MwTransistor t{{0, part.name}, {}};
    for (std::size_t i = 0; i < kMwFields.size(); ++i)
      t.numbers.*kMwFields[i].member = part.values[i];
    list.push_back(std::move(t));
  }
  return list;
}

std::unique_ptr<PointSource> MwstageStages(std::vector<MwTransistor> transistors,
                                           MwstageInputs inputs) {
  return std::make_unique<StageSource>(std::move(transistors), std::move(inputs));
}

std::unique_ptr<PointSource> MwstageSearch(MwstageInputs inputs) {
  return std::make_unique<SearchSource>(std::move(inputs));
}

std::unique_ptr<PointSource> MwstageCatalogue(std::vector<MwTransistor> transistors) {
  return std::make_unique<CatalogueSource>(std::move(transistors));
}

}  // namespace rfstage
