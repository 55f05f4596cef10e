/*
 * Turns a list of columns into checks once, then applies them to rows as they come. The
 * constructor finds the fault columns and one check per number column, and Note goes through them
 * and stops at the first offence. Judge calls Note and fills the last two cells from its text.
 * Cells are reached by position alone, so a row must have its cells in the order of the columns
 * given to the constructor.
 */
#include "rfstage/validity.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "rfstage/number_text.h"
#include "rfstage/writers.h"

namespace rfstage {

namespace {

// The quantities checked beyond being finite, by the alias every core's table gives them.
struct AliasBound {
  std::string_view alias;
  Bound bound;
  std::string_view what;
};

constexpr AliasBound kBounds[] = {
    {"consumed", Bound::kNotNegative, "negative supply power"},
    {"dissipation", Bound::kNotNegative, "negative dissipation"},
    {"efficiency", Bound::kFraction, "efficiency"},
    {"gain", Bound::kPositive, "power gain not above 0"},
    {"case_temperature", Bound::kNotNegative, "negative case-temperature limit"},
};

bool HasAlias(const Column& column, std::string_view alias) {
  return std::find(column.aliases.begin(), column.aliases.end(), alias) != column.aliases.end();
}

// A number or a flag is never empty here, not even 0.
bool Empty(const Cell& cell) {
  if (std::holds_alternative<std::monostate>(cell)) return true;
  const std::string* text = std::get_if<std::string>(&cell);
  return text != nullptr && text->empty();
}

// The name of the offence of `value` against `check`, or empty.
std::string_view Offence(const ColumnCheck& check, float value) {
  // This has to come first: NaN compares false with every limit below and would pass as valid.
  if (!std::isfinite(value)) return "non-finite";
  switch (check.bound) {
    case Bound::kFinite: return {};
    case Bound::kNotNegative:
    case Bound::kPositive:
      // Zero separates the two bounds: a consumed power of 0 passes, a gain of 0 does not.
      if (check.bound == Bound::kNotNegative ? value < 0.0f : value <= 0.0f) return check.what;
      return {};
    case Bound::kFraction:
      if (value < 0.0f) return "negative efficiency";
      if (value > 1.0f) return "efficiency above 1";
      return {};
  }
  return {};
}

}  // namespace

std::vector<Column> ValidityColumns() {
  return {{"valid", ColumnKind::kFlag, {}}, {"note", ColumnKind::kText, {}}};
}

Validity::Validity(const std::vector<Column>& columns) {
  // The two columns of the judgement itself are left out: of 10 columns, 0 to 7 are judged. A
  // shorter list gives 0, where the unsigned subtraction would wrap.
  const std::size_t judged = columns.size() >= 2 ? columns.size() - 2 : 0;
  for (std::size_t i = 0; i < judged; ++i) {
    const Column& column = columns[i];
    // Text columns are recorded too, so that an index into names_ is also an index into the row.
    names_.push_back(column.name);
    if (column.name == "error" || column.name == "fault") faults_.push_back(i);
    if (column.kind != ColumnKind::kNumber) continue;
    ColumnCheck check{i, Bound::kFinite, {}, column.name};
    for (const AliasBound& rule : kBounds) {
      if (HasAlias(column, rule.alias))
        check = {i, rule.bound, std::string(rule.what), column.name};
    }
    checks_.push_back(std::move(check));
  }
}

void Validity::Note(const Row& row, std::string* note) const {
  note->clear();
  for (const std::size_t i : faults_) {
    if (!Empty(row[i])) {
      note->append("fault: ").append(names_[i]).append("=").append(CellText(row[i]));
      return;
    }
  }
  for (const ColumnCheck& check : checks_) {
    const float* value = std::get_if<float>(&row[check.column]);
    if (value == nullptr) continue;
    const std::string_view offence = Offence(check, *value);
    if (offence.empty()) continue;
    note->append(offence).append(": ").append(check.name).append("=").append(SingleText(*value));
    return;
  }
}

void Validity::Judge(Row& row) const {
  // The note is built in storage kept from row to row of this thread: most rows of a long
  // sweep are judged without an allocation.
  thread_local std::string spare;
  Cell& note = row[row.size() - 1];
  // The old note's buffer is taken for reuse. Its cell is not read by Note and is overwritten on
  // both paths below.
  if (std::string* text = std::get_if<std::string>(&note)) spare.swap(*text);
  Note(row, &spare);
  const bool valid = spare.empty();
  row[row.size() - 2] = valid;
  if (valid) {
    note = std::monostate{};
  } else {
    note = std::move(spare);
  }
}

}  // namespace rfstage
