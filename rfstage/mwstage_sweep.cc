/*
 * Fits the amplifier stage core to the sweep in three forms: the stage calculation, the catalogue
 * search and a plain listing of the transistors. Each has a constructor that fixes its columns and
 * a Render that fills cells in the same order, so the two must be changed together. The stage and
 * the listing share the list built by MwstageTransistors and refer to a transistor by its position
 * there, while the search keeps its own copy of the catalogue's parameter sets. Names, labels and
 * warnings leave the core in CP866 and are converted to UTF-8 here.
 */
#include "rfstage/mwstage_sweep.h"

#include <array>
#include <utility>

#include "console/cp866.h"
#include "mwstage/quantities.h"
#include "mwstage/warning_codes.h"
#include "rfstage/fault_words.h"
#include "rfstage/number_text.h"
#include "rfstage/quantity_cells.h"
#include "rfstage/validity.h"
#include "rfstage/warning_codes.h"

namespace rfstage {

namespace {

std::string Utf8(std::string_view cp866) { return kit::Cp866ToUtf8(cp866); }

// The UTF-8 label of a connection, converted once.
const std::string& SchemeText(mwstage::Scheme scheme) {
  // A function-local static is initialised once, on first use, even with several threads calling.
  static const std::array<std::string, 2> kSchemes = {
      Utf8(mwstage::SchemeLabel(mwstage::Scheme::CommonBase)),
      Utf8(mwstage::SchemeLabel(mwstage::Scheme::CommonEmitter))};
  // Anything other than CommonBase gets the common emitter label.
  return kSchemes[scheme == mwstage::Scheme::CommonBase ? 0 : 1];
}

// The UTF-8 text of each warning, converted once.
const std::string& WarningUtf8(mwstage::Warning warning) {
  // A warning's value is its index here, so the enumerators have to run from 0 to 5 without gaps;
  // a new one needs a larger array.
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
  // The text lives in a reused cell, so the last point's warnings are removed first; clear lets
  // the string keep its storage.
  text->clear();
  for (const mwstage::Warning warning : outcome.warnings()) {
    if (!text->empty()) *text += "; ";
    *text += WarningUtf8(warning);
    // RST is left out when the fault arose at the self-excitation label itself; a fault elsewhere,
    // or none, leaves it in.
    const bool rst_shown =
        !(outcome.fault && outcome.fault->place == mwstage::FaultPlace::SelfExcitationLabel);
    if (warning == mwstage::Warning::SelfExcitation && rst_shown) *text += SingleText(outcome.RST);
  }
}

// Sets a text cell, keeping the storage it already has.
std::string& TextCell(Cell& cell) {
  // Only a cell of another kind is replaced, so that get can't throw and an existing string is
  // reused.
  if (!std::holds_alternative<std::string>(cell)) cell = std::string();
  return std::get<std::string>(cell);
}

// Where the columns of the stage rows start.
constexpr std::size_t kStageInputsAt = 3;  // after number, name, scheme

// The number and name of a transistor.
void SetIdentity(const Choosable& id, Cell& number, Cell& name) {
  // Number 0 marks a part from the user's file, since the catalogue counts from 1; such a part
  // gets an empty number cell.
  if (id.number != 0) {
    number = std::int64_t{id.number};
  } else {
    number = std::monostate{};
  }
  TextCell(name) = id.name;
}

// The error number, step code and words of a fault, or empty cells.
template <class Fault>
void SetFault(const std::optional<Fault>& fault, Cell& error, Cell& step, Cell& words) {
  // Both branches set all three cells, because a reused row may still hold an earlier fault.
  if (fault) {
    error = std::int64_t{static_cast<int>(fault->number)};
    step = std::string(fault->step.view());
    SetFaultWords(fault->number, words);
  } else {
    error = std::monostate{};
    step = std::monostate{};
    words = std::monostate{};
  }
}

}  // namespace

std::span<const FieldRule> MwstageFields() {
  // Static because the returned span only points at the rules; a local vector would be gone by the
  // time the caller reads them.
  static const std::vector<FieldRule> rules = FieldRulesOf(mwstage::TransistorFields());
  return rules;
}

// Catalogue record k lands at position k - 1 and the parts follow in file order, so with 18
// records the first part is at position 18.
std::vector<MwTransistor> MwstageTransistors(const std::vector<PartRecord>& parts) {
  std::vector<MwTransistor> list;
  for (int k = 1; k <= mwstage::kCatalogueSize; ++k) {
    const mwstage::TransistorRecord& record = mwstage::CatalogueRecord(k);
    list.push_back({{k, Utf8(record.name)}, mwstage::ParametersOf(record)});
  }
  const auto fields = mwstage::TransistorFields();
  for (const PartRecord& part : parts) {
    MwTransistor t{{0, part.name}, {}};
    // Values are matched to fields by position. MwstageFields derives its rules from the same
    // table, and a part needs a value for every field.
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i].write(t.numbers, part.values[i]);
    list.push_back(std::move(t));
  }
  return list;
}

MwstageStages::MwstageStages(std::vector<MwTransistor> transistors)
    : transistors_(std::move(transistors)) {
  // These three columns are what kStageInputsAt counts; adding one here means raising that
  // constant too.
  columns_ = {{"number", ColumnKind::kWhole, {"transistor"}},
              {"name", ColumnKind::kText, {}},
              {"scheme", ColumnKind::kText, {}}};
  AppendColumns(mwstage::InputQuantities(), &columns_);
  AppendColumns(mwstage::ResultQuantities(), &columns_);
  columns_.insert(columns_.end(), {{"warnings", ColumnKind::kText, {}},
                                   {"error", ColumnKind::kWhole, {}},
                                   {"step", ColumnKind::kText, {}},
                                   FaultWordsColumn(),
                                   {std::string(kCodesColumn), ColumnKind::kList, {}}});
  for (Column& column : ValidityColumns()) columns_.push_back(std::move(column));
  // Has to wait until the validity columns are in the list as well.
  validity_ = Validity(columns_);
}

// Input 0 is in column 3, input 1 in column 4, and so on.
int MwstageStages::InputColumn(std::size_t i) { return static_cast<int>(kStageInputsAt + i); }

// The apply function holds this object's address, so the object must stay alive and in place as
// long as the axis is used.
Axis<MwstageStages::Inputs> MwstageStages::TransistorAxis(std::vector<std::size_t> chosen) const {
  Axis<Inputs> axis;
  axis.shape = {"--transistor", 0, chosen.size(), false};
  // Applying a transistor replaces its whole parameter set. An input stored in that set, such as a
  // voltage typed in place of the transistor's own, would be lost if it were written earlier,
  // whatever the order on the command line.
  axis.applied_first = true;
  axis.apply = [this, chosen = std::move(chosen)](Inputs& in, std::size_t i) {
    // The axis position is turned into a list position: with entries 4 and 20 chosen, i = 1
    // selects entry 20.
    in.transistor = chosen[i];
    in.core.transistor = transistors_[in.transistor].numbers;
  };
  return axis;
}

// The row is kept per thread and reused, so every cell ahead of the validity columns is written
// again for each point.
void MwstageStages::Render(const Inputs& in, const Outcome& out, RowSink& sink) const {
  thread_local Row row;
  row.resize(columns_.size());
  SetIdentity(transistors_[in.transistor].id, row[0], row[1]);
  TextCell(row[2]) = SchemeText(out.scheme);
  std::size_t at = kStageInputsAt;
  SetCells(mwstage::InputQuantities(), in.core, row, &at);
  SetCells(mwstage::ResultQuantities(), out, row, &at);
  WarningsText(out, &TextCell(row[at++]));
  // From here the offsets follow the constructor: error, step, words, then the codes at the fourth
  // place.
  SetFault(out.fault, row[at], row[at + 1], row[at + 2]);
  std::string& codes = TextCell(row[at + 3]);
  // AppendCode adds to what is there, so the previous point's codes must go first.
  codes.clear();
  for (const mwstage::Warning warning : out.warnings()) {
    AppendCode(mwstage::CodeOf(warning).code, &codes);
  }
  validity_.Judge(row);
  sink.Take(row);
}

MwstageSearch::MwstageSearch() {
  const auto inputs = mwstage::InputQuantities();
  const auto fields = mwstage::TransistorFields();
  columns_ = {ColumnOf(inputs[mwstage::kInputF]),
              ColumnOf(inputs[mwstage::kInputP1]),
              {"number", ColumnKind::kWhole, {"transistor"}},
              {"name", ColumnKind::kText, {}}};
  // Render walks the same three names in the same order; a change in one loop has to be made in
  // the other.
  for (const char* field : {"F2", "P3", "K1"})
    columns_.push_back(ColumnOf(QuantityNamed(fields, field)));
  columns_.insert(columns_.end(), {{"scheme", ColumnKind::kText, {}},
                                   {"error", ColumnKind::kWhole, {}},
                                   {"step", ColumnKind::kText, {}},
                                   FaultWordsColumn()});
  // The parameter sets are fetched once here, so Render can look up a listed record without
  // converting it again.
  for (int k = 1; k <= mwstage::kCatalogueSize; ++k) {
    records_.push_back(mwstage::ParametersOf(mwstage::CatalogueRecord(k)));
  }
}

int MwstageSearch::InputColumn(std::size_t i) {
  // Inputs after P1 have no column in a search, which -1 says.
  return i <= mwstage::kInputP1 ? static_cast<int>(i) : -1;
}

MwstageSearch::Outcome MwstageSearch::Calculate(Inputs& in) const {
  mwstage::SearchInputs search;  // a fresh run: no calculation yet, so RL = γ1 = 0
  search.F = in.F;
  search.P1 = in.P1;
  return mwstage::CatalogueSearch(search);
}

// One point gives a row for each listed record, perhaps none, and one more row if the search ended
// in a fault; records listed before the fault are still shown.
void MwstageSearch::Render(const Inputs& in, const Outcome& out, RowSink& sink) const {
  thread_local Row row;
  row.resize(columns_.size());
  // Takes the inputs up to and including P1, the ones that have columns here.
  const auto inputs = mwstage::InputQuantities().first(mwstage::kInputP1 + 1);
  const auto fields = mwstage::TransistorFields();
  for (const mwstage::SearchRow& found : out.rows()) {
    std::size_t at = 0;
    SetCells(inputs, in, row, &at);
    row[at++] = std::int64_t{found.record};
    row[at++] = Utf8(found.name);
    // Records count from 1 and the vector from 0: record 3 is records_[2].
    const mwstage::TransistorParameters& record =
        records_[static_cast<std::size_t>(found.record - 1)];
    for (const char* field : {"F2", "P3", "K1"})
      SetCell(QuantityNamed(fields, field), record, row[at++]);
    row[at++] = SchemeText(found.scheme);
    // A listed record carries no fault, but the reused row may still hold one from an earlier
    // point.
    row[at] = std::monostate{}, row[at + 1] = std::monostate{}, row[at + 2] = std::monostate{};
    sink.Take(row);
  }
  if (!out.fault) return;
  // Wipes the last listed record, whose fields and scheme would otherwise show up in the fault's
  // row.
  for (Cell& cell : row) cell = std::monostate{};
  std::size_t at = 0;
  SetCells(inputs, in, row, &at);
  // The fault's row names the record that was loaded last when the search broke off.
  row[at++] = std::int64_t{out.last_loaded};
  row[at] = Utf8(mwstage::CatalogueRecord(out.last_loaded).name);
  // The fault's cells are the last three columns, so counting from the end skips the field and
  // scheme columns, which stay empty.
  const std::size_t end = columns_.size();
  SetFault(out.fault, row[end - 3], row[end - 2], row[end - 1]);
  sink.Take(row);
}

MwstageCatalogue::MwstageCatalogue(std::vector<MwTransistor> transistors)
    : transistors_(std::move(transistors)) {
  columns_ = {{"number", ColumnKind::kWhole, {}}, {"name", ColumnKind::kText, {}}};
  AppendColumns(mwstage::TransistorFields(), &columns_);
}

Axis<MwstageCatalogue::Inputs> MwstageCatalogue::EveryEntry() const {
  Axis<Inputs> axis;
  axis.shape = {"--transistor", 0, transistors_.size(), false};
  // Only the position is stored and Render looks up the transistor, so unlike TransistorAxis this
  // function holds no pointer to the object.
  axis.apply = [](Inputs& in, std::size_t i) { in.transistor = i; };
  return axis;
}

void MwstageCatalogue::Render(const Inputs& in, const Outcome&, RowSink& sink) const {
  const MwTransistor& t = transistors_[in.transistor];
  // A new row each time, so no cell can carry over from another entry.
  Row row(columns_.size());
  SetIdentity(t.id, row[0], row[1]);
  // The fields start after the number and the name.
  std::size_t at = 2;
  SetCells(mwstage::TransistorFields(), t.numbers, row, &at);
  sink.Take(row);
}

}  // namespace rfstage
