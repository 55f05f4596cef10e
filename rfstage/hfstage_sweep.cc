#include "rfstage/hfstage_sweep.h"

#include <array>
#include <limits>
#include <new>
#include <type_traits>

#include "console/cp866.h"
#include "rfstage/number_text.h"

namespace rfstage {

namespace {

using hfstage::TransistorValues;

constexpr float kBig = std::numeric_limits<float>::max();

struct HfField {
  FieldRule rule;
  kit::Single TransistorValues::*member;
};

// clang-format off
const std::array<HfField, 20> kHfFields = {{
    {{"F1_Hz", 0, kBig}, &TransistorValues::F1},  {{"R3_Ohm", 0, kBig}, &TransistorValues::R3},
    {{"R2_Ohm", 0, kBig}, &TransistorValues::R2}, {{"C0_F", 0, kBig}, &TransistorValues::C0},
    {{"C1_F", 0, kBig}, &TransistorValues::C1},   {{"C_F", 0, kBig}, &TransistorValues::C},
    {{"L_H", 0, kBig}, &TransistorValues::L},     {{"L1_H", 0, kBig}, &TransistorValues::L1},
    {{"I6_A", 0, kBig}, &TransistorValues::I6},   {{"B", 0, kBig}, &TransistorValues::B},
    {{"I9_A", 0, kBig}, &TransistorValues::I9},   {{"U0_V", 0, kBig}, &TransistorValues::U0},
    {{"U3_V", 0, kBig}, &TransistorValues::U3},   {{"E1_V", -kBig, kBig}, &TransistorValues::E1},
    {{"P3_W", 0, kBig}, &TransistorValues::P3},   {{"S1_S", 0, kBig}, &TransistorValues::S1},
    {{"F2_Hz", 0, kBig}, &TransistorValues::F2},  {{"K1", 0, kBig}, &TransistorValues::K1},
    {{"P4_W", 0, kBig}, &TransistorValues::P4},   {{"E_V", 0, kBig}, &TransistorValues::E},
}};
// clang-format on

std::string Utf8(std::string_view cp866) { return kit::Cp866ToUtf8(cp866); }

enum class Input { kTransistor, kF, kP1, kT, kE, kC };

struct Inputs {
  std::vector<Axis> axes;
  std::vector<Input> kinds;
};

Inputs MakeAxes(const HfstageInputs& in, bool search, const std::array<int, 6>& columns) {
  static constexpr std::pair<const char*, Input> kOptions[] = {{"--transistor", Input::kTransistor},
                                                               {"--freq", Input::kF},
                                                               {"--power", Input::kP1},
                                                               {"--angle", Input::kT},
                                                               {"--supply", Input::kE},
                                                               {"--capacitance", Input::kC}};
  Inputs out;
  auto add = [&](const std::string& option) {
    for (const auto& [name, kind] : kOptions) {
      if (option != name) continue;
      for (const Input taken : out.kinds) {
        if (taken == kind) return;
      }
      if (search && kind != Input::kF && kind != Input::kP1) return;
      const Values* values = nullptr;
      switch (kind) {
        case Input::kTransistor: break;
        case Input::kF: values = &in.F; break;
        case Input::kP1: values = &in.P1; break;
        case Input::kT: values = &in.T; break;
        case Input::kE: values = in.E ? &*in.E : nullptr; break;
        case Input::kC: values = in.C ? &*in.C : nullptr; break;
      }
      if (values == nullptr && kind != Input::kTransistor) return;
      Axis axis;
      axis.option = option;
      axis.column = columns[static_cast<std::size_t>(kind)];
      axis.size = values != nullptr ? values->size() : in.transistors.size();
      axis.logarithmic = values != nullptr && values->spacing() == Spacing::kLogarithmic;
      axis.first = values != nullptr ? values->at(0) : 0.0f;
      out.axes.push_back(axis);
      out.kinds.push_back(kind);
    }
  };
  for (const std::string& option : in.order) add(option);
  for (const auto& [name, kind] : kOptions) add(name);
  return out;
}

enum StageColumn : int {
  kNumber,
  kName,
  kF,
  kP1,
  kT,
  kE,
  kC,
  kCheckNumber,
  kCheck,
  kPout,
  kPEX,
  kKP,
  kP0,
  kPD,
  kEta,
  kResU0,
  kResI6,
  kResU3,
  kResI9,
  kResP3,
  kUK,
  kStress,
  kIK,
  kIK0,
  kRL,
  kEB,
  kIB,
  kRIN,
  kXIN,
  kError,
  kStep,
  kStageColumns
};

std::vector<Column> StageColumns() {
  using K = ColumnKind;
  return {
      {"number", K::kWhole, {"transistor"}},
      {"name", K::kText, {}},
      {"F_Hz", K::kNumber, {"freq", "frequency"}},
      {"P1_W", K::kNumber, {"power"}},
      {"T_deg", K::kNumber, {"angle"}},
      {"E_V", K::kNumber, {"supply"}},
      {"C_F", K::kNumber, {"capacitance"}},
      {"check_number", K::kWhole, {}},
      {"check", K::kText, {}},
      {"Pout_W", K::kNumber, {"output"}},
      {"PEX_W", K::kNumber, {"excitation"}},
      {"KP", K::kNumber, {"gain"}},
      {"P0_W", K::kNumber, {"consumed"}},
      {"PD_W", K::kNumber, {"dissipation"}},
      {"eta", K::kNumber, {"efficiency"}},
      {"res_U0", K::kNumber, {"collector_voltage_reserve"}},
      {"res_I6", K::kNumber, {"collector_current_reserve"}},
      {"res_U3", K::kNumber, {"base_voltage_reserve"}},
      {"res_I9", K::kNumber, {"base_current_reserve"}},
      {"res_P3", K::kNumber, {"dissipation_reserve"}},
      {"UK_V", K::kNumber, {}},
      {"UK_E", K::kNumber, {"stress"}},
      {"IK_A", K::kNumber, {}},
      {"IK0_A", K::kNumber, {}},
      {"RL_Ohm", K::kNumber, {}},
      {"EB_V", K::kNumber, {"bias"}},
      {"IB_A", K::kNumber, {}},
      {"RIN_Ohm", K::kNumber, {}},
      {"XIN_Ohm", K::kNumber, {}},
      {"error", K::kWhole, {}},
      {"step", K::kText, {}},
  };
}

// A computed point: its inputs and what the calculation gave.
struct StagePoint {
  const HfTransistor* transistor;  // the entry of the transistor list
  float F, P1, T, E, C;            // the inputs
  hfstage::StageOutcome outcome;   // the calculation's values, failed check and fault
};
static_assert(std::is_trivially_copyable_v<StagePoint>);

class StageSource : public PointSource {
 public:
  StageSource(std::vector<HfTransistor> transistors, HfstageInputs inputs)
      : transistors_(std::move(transistors)), inputs_(std::move(inputs)), columns_(StageColumns()) {
    Inputs axes = MakeAxes(inputs_, false, {kNumber, kF, kP1, kT, kE, kC});
    axes_ = std::move(axes.axes);
    kinds_ = std::move(axes.kinds);
  }

  const std::vector<Column>& columns() const override { return columns_; }
  const std::vector<Axis>& axes() const override { return axes_; }

  std::size_t ResultSize() const override { return sizeof(StagePoint); }

  void Compute(const std::vector<std::size_t>& index, void* result) override {
    const HfTransistor* transistor = nullptr;
    hfstage::StageInputs in;  // a fresh run: the previous results are all 0
    std::optional<float> E, C;
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
      switch (kinds_[i]) {
        case Input::kTransistor: transistor = &transistors_[inputs_.transistors[index[i]]]; break;
        case Input::kF: in.F = inputs_.F.at(index[i]); break;
        case Input::kP1: in.P1 = inputs_.P1.at(index[i]); break;
        case Input::kT: in.T = inputs_.T.at(index[i]); break;
        case Input::kE: E = inputs_.E->at(index[i]); break;
        case Input::kC: C = inputs_.C->at(index[i]); break;
      }
    }
    in.TITLE = transistor->title;
    in.transistor = transistor->numbers;
    if (E) in.transistor.E = *E;
    if (C) in.transistor.C = *C;
    new (result) StagePoint{transistor,
                            in.F,
                            in.P1,
                            in.T,
                            in.transistor.E,
                            in.transistor.C,
                            hfstage::StageCalculation(in)};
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
  static void Fill(const HfTransistor& transistor, const StagePoint& in, Row& row_) {
    const hfstage::StageOutcome& out = in.outcome;
    for (Cell& cell : row_) cell = std::monostate{};
    if (transistor.id.number != 0) row_[kNumber] = std::int64_t{transistor.id.number};
    row_[kName] = transistor.id.name;
    row_[kF] = in.F;
    row_[kP1] = in.P1;
    row_[kT] = in.T;
    row_[kE] = in.E;
    row_[kC] = in.C;
    if (out.fault) {
      row_[kError] = std::int64_t{static_cast<int>(out.fault->number)};
      row_[kStep] = std::string(out.fault->step.view());
      if (out.fault->place == hfstage::FaultPlace::Calculation) return;
    }
    if (out.failed_check != hfstage::LimitCheck::None) {
      row_[kCheckNumber] = std::int64_t{static_cast<int>(out.failed_check)};
      row_[kCheck] = LimitCheckText(out.failed_check);
      return;
    }
    const hfstage::StageResults& r = out.results;
    row_[kPEX] = static_cast<float>(r.PEX);
    row_[kKP] = static_cast<float>(r.KP);
    row_[kP0] = static_cast<float>(r.P0);
    row_[kPD] = static_cast<float>(r.PD);
    row_[kEta] = static_cast<float>(r.eta);
    row_[kUK] = static_cast<float>(r.UK);
    row_[kIK] = static_cast<float>(r.IK);
    row_[kIK0] = static_cast<float>(r.IK0);
    row_[kRL] = static_cast<float>(r.RL);
    row_[kEB] = static_cast<float>(r.EB);
    row_[kIB] = static_cast<float>(r.IB);
    row_[kRIN] = static_cast<float>(r.RIN);
    row_[kXIN] = static_cast<float>(r.XIN);
    // The report's computed values, up to the line of a fault among them.
    using hfstage::ReportLine;
    const hfstage::ReportValues& v = out.report;
    const int reached = out.fault ? static_cast<int>(out.fault->line) : 99;
    // clang-format off
    const std::pair<ReportLine, std::pair<int, float>> lines[] = {
        {ReportLine::OutputPower, {kPout, v.output_power}},
        {ReportLine::CollectorVoltageReserve, {kResU0, v.collector_voltage_reserve}},
        {ReportLine::CollectorCurrentReserve, {kResI6, v.collector_current_reserve}},
        {ReportLine::BaseVoltageReserve, {kResU3, v.base_voltage_reserve}},
        {ReportLine::BaseCurrentReserve, {kResI9, v.base_current_reserve}},
        {ReportLine::DissipationReserve, {kResP3, v.dissipation_reserve}},
        {ReportLine::RegimeStress, {kStress, v.regime_stress}},
    };
    // clang-format on
    for (const auto& [line, cell] : lines) {
      if (static_cast<int>(line) < reached)
        row_[static_cast<std::size_t>(cell.first)] = cell.second;
    }
  }

  std::vector<HfTransistor> transistors_;
  HfstageInputs inputs_;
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
  kSearchP4,
  kSearchK1,
  kSearchColumns
};

// A computed search: its inputs and the records it found.
struct SearchPoint {
  float F, P1;               // the inputs
  hfstage::SearchHits hits;  // the records found
};
static_assert(std::is_trivially_copyable_v<SearchPoint>);

class SearchSource : public PointSource {
 public:
  explicit SearchSource(HfstageInputs inputs) : inputs_(std::move(inputs)) {
    using K = ColumnKind;
    columns_ = {{"F_Hz", K::kNumber, {"freq", "frequency"}},
                {"P1_W", K::kNumber, {"power"}},
                {"number", K::kWhole, {"transistor"}},
                {"name", K::kText, {}},
                {"F2_Hz", K::kNumber, {}},
                {"P4_W", K::kNumber, {}},
                {"K1", K::kNumber, {}}};
    Inputs axes = MakeAxes(inputs_, true, {-1, kSearchF, kSearchP1, -1, -1, -1});
    axes_ = std::move(axes.axes);
    kinds_ = std::move(axes.kinds);
  }

  const std::vector<Column>& columns() const override { return columns_; }
  const std::vector<Axis>& axes() const override { return axes_; }

  std::size_t ResultSize() const override { return sizeof(SearchPoint); }

  void Compute(const std::vector<std::size_t>& index, void* result) override {
    kit::Single F, P1;
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
      if (kinds_[i] == Input::kF) F = inputs_.F.at(index[i]);
      if (kinds_[i] == Input::kP1) P1 = inputs_.P1.at(index[i]);
    }
    new (result) SearchPoint{F, P1, hfstage::SearchCatalogue(F, P1)};
  }

  void Render(const void* result, RowSink& sink) const override {
    const auto& point = *static_cast<const SearchPoint*>(result);
    thread_local Row row_;
    row_.resize(kSearchColumns);
    for (int i = 0; i < point.hits.count; ++i) {
      const int number = point.hits.numbers[static_cast<std::size_t>(i)];
      const hfstage::CatalogueRecord& record = hfstage::CatalogueEntry(number);
      row_[kSearchF] = point.F;
      row_[kSearchP1] = point.P1;
      row_[kSearchNumber] = std::int64_t{number};
      row_[kSearchName] = Utf8(record.TITLE);
      row_[kSearchF2] = static_cast<float>(record.values.F2);
      row_[kSearchP4] = static_cast<float>(record.values.P4);
      row_[kSearchK1] = static_cast<float>(record.values.K1);
      sink.Take(row_);
    }
  }

 private:
  HfstageInputs inputs_;
  std::vector<Column> columns_;
  std::vector<Axis> axes_;
  std::vector<Input> kinds_;
};

class CatalogueSource : public PointSource {
 public:
  explicit CatalogueSource(std::vector<HfTransistor> transistors)
      : transistors_(std::move(transistors)) {
    columns_ = {{"number", ColumnKind::kWhole, {}}, {"name", ColumnKind::kText, {}}};
    for (const HfField& field : kHfFields) {
      columns_.push_back({std::string(field.rule.key), ColumnKind::kNumber, {}});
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
    const HfTransistor& t = transistors_[*static_cast<const std::size_t*>(result)];
    Row row(columns_.size());
    if (t.id.number != 0) row[0] = std::int64_t{t.id.number};
    row[1] = t.id.name;
    std::size_t at = 2;
    for (const HfField& field : kHfFields) row[at++] = static_cast<float>(t.numbers.*field.member);
    sink.Take(row);
  }

 private:
  std::vector<HfTransistor> transistors_;
  std::vector<Column> columns_;
  std::vector<Axis> axes_;
};

}  // namespace

std::string LimitCheckText(hfstage::LimitCheck check) {
  std::string text;
  for (const std::string_view line : hfstage::LimitCheckLines(check)) {
    if (!text.empty()) text += ' ';
    text += Utf8(line);
  }
  return text;
}

std::span<const FieldRule> HfstageFields() {
  static const std::vector<FieldRule> rules = [] {
    std::vector<FieldRule> out;
    for (const HfField& field : kHfFields) out.push_back(field.rule);
    return out;
  }();
  return rules;
}

std::vector<HfTransistor> HfstageTransistors(const std::vector<PartRecord>& parts) {
  std::vector<HfTransistor> list;
  for (int k = 1; k <= hfstage::kCatalogueSize; ++k) {
    const hfstage::CatalogueRecord& record = hfstage::CatalogueEntry(k);
    list.push_back({{k, Utf8(record.TITLE)}, std::string(record.TITLE), record.values});
  }
  for (const PartRecord& part : parts) {
    HfTransistor t{{0, part.name}, {}, {}};
    std::string title;
    if (!kit::Utf8ToCp866(part.name, &title)) title = "?";
    t.title = title;
    for (std::size_t i = 0; i < kHfFields.size(); ++i)
      t.numbers.*kHfFields[i].member = part.values[i];
    list.push_back(std::move(t));
  }
  return list;
}

std::unique_ptr<PointSource> HfstageStages(std::vector<HfTransistor> transistors,
                                           HfstageInputs inputs) {
  return std::make_unique<StageSource>(std::move(transistors), std::move(inputs));
}

std::unique_ptr<PointSource> HfstageSearch(HfstageInputs inputs) {
  return std::make_unique<SearchSource>(std::move(inputs));
}

std::unique_ptr<PointSource> HfstageCatalogue(std::vector<HfTransistor> transistors) {
  return std::make_unique<CatalogueSource>(std::move(transistors));
}

}  // namespace rfstage
