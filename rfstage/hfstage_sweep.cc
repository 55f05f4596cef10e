/*
 * Adapts the stage calculation, the catalogue search and the catalogue listing to the sweep. Each
 * class lays out its columns in its constructor, and its Render turns one outcome into rows for a
 * RowSink. Render fills cells by position, so a column added or moved in a constructor needs the
 * same change in the matching Render and, where inputs shift, in InputColumn. Names are kept in
 * UTF-8 for the rows, while the core gets its titles in CP866.
 */
#include "rfstage/hfstage_sweep.h"

#include <utility>

#include "console/cp866.h"
#include "hfstage/check_codes.h"
#include "hfstage/quantities.h"
#include "rfstage/fault_words.h"
#include "rfstage/quantity_cells.h"
#include "rfstage/validity.h"
#include "rfstage/warning_codes.h"

namespace rfstage {

namespace {

std::string Utf8(std::string_view cp866) { return kit::Cp866ToUtf8(cp866); }

// Sets a text cell, keeping the storage it already has.
std::string& TextCell(Cell& cell) {
  // A cell that already holds a string keeps its old text, so the caller has to assign or clear
  // it.
  if (!std::holds_alternative<std::string>(cell)) cell = std::string();
  return std::get<std::string>(cell);
}

// Where the inputs of the stage rows start.
constexpr std::size_t kStageInputsAt = 2;  // after number, name

// The fields of a search row, after the inputs, the number and the name.
constexpr std::array<std::string_view, 3> kSearchFields = {"F2", "P4", "K1"};

// Whether the calculation came to a failed limit check (not to a fault before it).
bool CheckFailed(const hfstage::StageOutcome& out) {
  // A fault in the Calculation place voids whatever `failed_check` holds; a fault in another place
  // leaves the failed check standing.
  const bool stopped = out.fault && out.fault->place == hfstage::FaultPlace::Calculation;
  return !stopped && out.failed_check != hfstage::LimitCheck::None;
}

// The failed limit check, or empty cells.
void SetCheck(const hfstage::StageOutcome& out, Cell& number, Cell& text) {
  // Both cells are emptied explicitly because the row is reused and may still hold the check of an
  // earlier point.
  if (!CheckFailed(out)) {
    number = std::monostate{};
    text = std::monostate{};
    return;
  }
  number = std::int64_t{static_cast<int>(out.failed_check)};
  text = LimitCheckText(out.failed_check);
}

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
  // Built on the first call and kept until the program ends, so the returned span stays valid.
  static const std::vector<FieldRule> rules = FieldRulesOf(hfstage::TransistorFields());
  return rules;
}

std::vector<HfTransistor> HfstageTransistors(const std::vector<PartRecord>& parts) {
  std::vector<HfTransistor> list;
  // Catalogue numbers start at 1, which leaves 0 free to mark a part of the user's file; the
  // Render methods show that as an empty number.
  for (int k = 1; k <= hfstage::kCatalogueSize; ++k) {
    const hfstage::CatalogueRecord& record = hfstage::CatalogueEntry(k);
    list.push_back({{k, Utf8(record.TITLE)}, std::string(record.TITLE), record.values});
  }
  const auto fields = hfstage::TransistorFields();
  for (const PartRecord& part : parts) {
    HfTransistor t{{0, part.name}, {}, {}};
    // A name that CP866 cannot express goes to the calculation as "?", while `id.name` keeps it
    // whole for the rows.
    if (!kit::Utf8ToCp866(part.name, &t.title)) t.title = "?";
    // Relies on `part.values` having one value per field in the order of TransistorFields(), the
    // order HfstageFields() gives the parts loader.
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i].write(t.numbers, part.values[i]);
    list.push_back(std::move(t));
  }
  return list;
}

// Lays the columns out as number, name, inputs, check, results, fault, codes and validity, the
// order in which Render walks them.
HfstageStages::HfstageStages(std::vector<HfTransistor> transistors)
    : transistors_(std::move(transistors)) {
  columns_ = {{"number", ColumnKind::kWhole, {"transistor"}}, {"name", ColumnKind::kText, {}}};
  AppendColumns(hfstage::InputQuantities(), &columns_);
  columns_.insert(columns_.end(),
                  {{"check_number", ColumnKind::kWhole, {}}, {"check", ColumnKind::kText, {}}});
  AppendColumns(hfstage::ResultQuantities(), &columns_);
  columns_.insert(columns_.end(), {{"error", ColumnKind::kWhole, {}},
                                   {"step", ColumnKind::kText, {}},
                                   FaultWordsColumn(),
                                   {std::string(kCodesColumn), ColumnKind::kList, {}}});
  for (Column& column : ValidityColumns()) columns_.push_back(std::move(column));
  // Built from the finished list, so every column has to be in place before this.
  validity_ = Validity(columns_);
}

// Input 0 is in column 2, after the number and the name.
int HfstageStages::InputColumn(std::size_t i) { return static_cast<int>(kStageInputsAt + i); }

Axis<HfstageStages::Inputs> HfstageStages::TransistorAxis(std::vector<std::size_t> chosen) const {
  Axis<Inputs> axis;
  // The size is read here, before the capture below moves `chosen` away.
  axis.shape = {"--transistor", 0, chosen.size(), false};
  axis.applied_first = true;
  // The axis owns the chosen indexes but reaches the transistors through `this`, so the
  // HfstageStages object has to outlive it and stay where it is.
  axis.apply = [this, chosen = std::move(chosen)](Inputs& in, std::size_t i) {
    in.transistor = chosen[i];
    in.core.TITLE = transistors_[in.transistor].title;
    in.core.transistor = transistors_[in.transistor].numbers;
  };
  return axis;
}

void HfstageStages::Render(const Inputs& in, const Outcome& out, RowSink& sink) const {
  // One row per thread is reused from point to point to save allocations. Each cell therefore has
  // to be written every time, empty ones included, or a value of an earlier point would show
  // through.
  thread_local Row row;
  row.resize(columns_.size());
  const Choosable& id = transistors_[in.transistor].id;
  if (id.number != 0) {
    row[0] = std::int64_t{id.number};
  } else {
    row[0] = std::monostate{};
  }
  TextCell(row[1]) = id.name;
  std::size_t at = kStageInputsAt;
  SetCells(hfstage::InputQuantities(), in.core, row, &at);
  SetCheck(out, row[at], row[at + 1]);
  // Steps over the two check cells, as SetCells does by itself through `&at` for the cells it
  // fills.
  at += 2;
  SetCells(hfstage::ResultQuantities(), out, row, &at);
  // From here `at` stays on the error cell: step is at + 1, the fault words at + 2 and the codes
  // at + 3.
  if (out.fault) {
    row[at] = std::int64_t{static_cast<int>(out.fault->number)};
    row[at + 1] = std::string(out.fault->step.view());
    SetFaultWords(out.fault->number, row[at + 2]);
  } else {
    row[at] = std::monostate{};
    row[at + 1] = std::monostate{};
    row[at + 2] = std::monostate{};
  }
  std::string& codes = TextCell(row[at + 3]);
  // TextCell keeps the previous point's codes and AppendCode adds to what is there, so the text is
  // cleared first. It stays empty when no check failed.
  codes.clear();
  if (CheckFailed(out)) AppendCode(hfstage::CodeOf(out.failed_check).code, &codes);
  // Comes after all the cells above, so that it judges this point's values and not those left from
  // the last one.
  validity_.Judge(row);
  sink.Take(row);
}

HfstageSearch::HfstageSearch() {
  const auto inputs = hfstage::InputQuantities();
  const auto fields = hfstage::TransistorFields();
  columns_ = {ColumnOf(inputs[hfstage::kInputF]),
              ColumnOf(inputs[hfstage::kInputP1]),
              {"number", ColumnKind::kWhole, {"transistor"}},
              {"name", ColumnKind::kText, {}}};
  for (const std::string_view field : kSearchFields) {
    columns_.push_back(ColumnOf(QuantityNamed(fields, field)));
  }
}

// F and P1 lead both the core's inputs and the search row, so index and column agree; -1 says that
// an input has no column here.
int HfstageSearch::InputColumn(std::size_t i) {
  return i <= hfstage::kInputP1 ? static_cast<int>(i) : -1;
}

void HfstageSearch::Render(const Inputs& in, const Outcome& hits, RowSink& sink) const {
  thread_local Row row;
  row.resize(columns_.size());
  const auto fields = hfstage::TransistorFields();
  // A point without hits gives no row at all; one with three hits gives three rows that repeat the
  // same F and P1.
  for (int i = 0; i < hits.count; ++i) {
    const int number = hits.numbers[static_cast<std::size_t>(i)];
    const hfstage::CatalogueRecord& record = hfstage::CatalogueEntry(number);
    std::size_t at = 0;
    // Takes just the inputs up to P1, the ones the row has columns for.
    SetCells(hfstage::InputQuantities().first(hfstage::kInputP1 + 1), in, row, &at);
    row[at++] = std::int64_t{number};
    row[at++] = Utf8(record.TITLE);
    for (const std::string_view field : kSearchFields) {
      SetCell(QuantityNamed(fields, field), record.values, row[at++]);
    }
    sink.Take(row);
  }
}

HfstageCatalogue::HfstageCatalogue(std::vector<HfTransistor> transistors)
    : transistors_(std::move(transistors)) {
  columns_ = {{"number", ColumnKind::kWhole, {}}, {"name", ColumnKind::kText, {}}};
  AppendColumns(hfstage::TransistorFields(), &columns_);
}

Axis<HfstageCatalogue::Inputs> HfstageCatalogue::EveryEntry() const {
  Axis<Inputs> axis;
  axis.shape = {"--transistor", 0, transistors_.size(), false};
  // Entry i of the axis is entry i of the list: catalogue records first, then parts.
  axis.apply = [](Inputs& in, std::size_t i) { in.transistor = i; };
  return axis;
}

void HfstageCatalogue::Render(const Inputs& in, const Outcome&, RowSink& sink) const {
  const HfTransistor& t = transistors_[in.transistor];
  // The row is new on each call, so a part's number cell can be left at its default without being
  // cleared.
  Row row(columns_.size());
  if (t.id.number != 0) row[0] = std::int64_t{t.id.number};
  row[1] = t.id.name;
  std::size_t at = 2;
  SetCells(hfstage::TransistorFields(), t.numbers, row, &at);
  sink.Take(row);
}

}  // namespace rfstage
