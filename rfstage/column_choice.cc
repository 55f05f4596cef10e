/*
 * Resolves the names given to --columns into a ColumnChoice and cuts each full row down to it.
 * ChooseColumns looks a name up among the rows' own columns first and among the derived quantities
 * second, and Add appends the result to two parallel vectors, the columns shown and the origin of
 * their cells. Choose later walks both by the same index to copy, clip or compute each cell.
 * Chosen does this inside Append, so its inner formatter receives only the shortened row.
 */
#include "rfstage/column_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include "rfstage/number_text.h"
#include "rfstage/suggest.h"
#include "rfstage/unit_text.h"
#include "rfstage/writers.h"

namespace rfstage {

namespace {

// The negated test refuses NaN as well as zero and negative ratios, and *db then stays as it was.
// A ratio of 100 gives 20.
bool Decibels(float ratio, float* db) {
  if (!(ratio > 0.0f) || !std::isfinite(ratio)) return false;
  *db = static_cast<float>(10.0L * std::log10(static_cast<long double>(ratio)));
  return true;
}

// Works on the decimal digits instead of multiplying by 100, because a binary product could round
// to digits that differ from those shown for the fraction itself.
bool Percent(float fraction, float* percent) {
  if (!std::isfinite(fraction)) return false;
  const ParsedSingle scaled = ParseSingle(ScaledDecimal(SingleText(fraction), 2));
  if (scaled.fault != NumberFault::kNone) return false;
  *percent = scaled.value;
  return true;
}

constexpr std::array<DerivedQuantity, 2> kDerived = {{
    {"KP_dB", "gain_dB", "KP", "dB", "power gain in decibels, 10 log10 KP", Decibels},
    {"eta_pct", "efficiency_pct", "eta", "%", "efficiency in percent, 100 eta", Percent},
}};

// Compares without regard to case. The sizes are checked first so that std::equal cannot run past
// the end of b, and the casts are needed because std::tolower is undefined for negative char
// values.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The derived quantity called `name` whose source the rows have, and that source's column.
const DerivedQuantity* DerivedNamed(const std::vector<Column>& columns, const std::string& name,
                                    int* source) {
  for (const DerivedQuantity& derived : kDerived) {
    if (!SameName(derived.header, name) && !SameName(derived.alias, name)) continue;
    *source = FindColumn(columns, std::string(derived.source));
    // *source may already be set when nullptr is returned, for example for a source column that
    // holds no numbers, so callers may use it only with a non-null result.
    if (*source >= 0 && columns[static_cast<std::size_t>(*source)].kind == ColumnKind::kNumber) {
      return &derived;
    }
  }
  return nullptr;
}

Column ColumnOf(const DerivedQuantity& derived) {
  Column column{std::string(derived.header), ColumnKind::kNumber, {std::string(derived.alias)}};
  column.meaning = derived.meaning;
  column.unit_text = derived.unit;
  return column;
}

// "; did you mean X?" over the columns and the derived quantities the rows can have.
std::string SuggestionFor(const std::vector<Column>& columns, const std::string& name) {
  std::vector<std::string> names = {"all"};
  for (const Column& column : columns) {
    names.push_back(column.name);
    for (const std::string& alias : column.aliases) names.push_back(alias);
  }
  // A derived quantity is offered only if its source column is usable here, so that a suggestion
  // does not lead to another error.
  for (const DerivedQuantity& derived : kDerived) {
    int source = -1;
    if (DerivedNamed(columns, std::string(derived.header), &source) != nullptr) {
      names.emplace_back(derived.header);
    }
  }
  const std::string near = Nearest(name, names);
  return near.empty() ? "" : "; did you mean " + near + "?";
}

// The usage error of a name that is no column of the rows.
Status Unknown(const std::vector<Column>& columns, const std::string& name) {
  // ChooseColumns gets here after DerivedNamed has failed, so a match means that the name is right
  // but its source cannot be used. That deserves a clearer message than a spelling suggestion.
  for (const DerivedQuantity& derived : kDerived) {
    if (SameName(derived.header, name) || SameName(derived.alias, name)) {
      return Status::Usage("--columns: " + std::string(derived.header) + " is computed from " +
                           std::string(derived.source) +
                           ", which the rows of this command do not have");
    }
  }
  return Status::Usage("--columns: no quantity \"" + name + "\" in the rows of this command" +
                       SuggestionFor(columns, name));
}

// Adds a chosen column; a usage error when it was chosen before.
Status Add(const Column& column, ChosenColumn from, ColumnChoice* choice) {
  // Compares resolved headers and not the words typed, so "KP_dB,gain_dB" counts as a repeat
  // because both resolve to KP_dB.
  for (const Column& chosen : choice->columns) {
    if (chosen.name == column.name) {
      return Status::Usage("--columns: " + column.name + " is named twice");
    }
  }
  // Both vectors must grow together, since Choose pairs them by index.
  choice->columns.push_back(column);
  choice->from.push_back(from);
  return Status::Ok();
}

// Cuts a text cell of more than `width` characters to `width`, the last one "…".
void Clip(std::size_t width, Cell* cell) {
  std::string* text = std::get_if<std::string>(cell);
  // A width of 0 has to leave here, because width - 1 below would wrap around.
  if (text == nullptr || width == 0) return;
  std::size_t characters = 0;
  std::size_t cut = text->size();
  for (std::size_t at = 0; at < text->size(); ++at) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so skipping them counts characters
    // and keeps the cut off the middle of one.
    if ((static_cast<unsigned char>((*text)[at]) & 0xC0) == 0x80) continue;
    // Remembers where the last character that fits begins, but cuts only once a further one turns
    // up. With width 4, "abcdef" sets cut to 3 and becomes "abc…", while "abcd" stays whole.
    if (characters == width - 1) cut = std::min(cut, at);
    if (++characters > width) {
      text->resize(cut);
      *text += "\u2026";
      return;
    }
  }
}

// Formats the chosen cells of each row through the formatter of the chosen columns.
class Chosen : public Formatter {
 public:
  Chosen(std::unique_ptr<Formatter> inner, ColumnChoice choice)
      : inner_(std::move(inner)), choice_(std::move(choice)) {}
  std::string Head() const override { return inner_->Head(); }
  std::string_view Separator() const override { return inner_->Separator(); }
  void Append(const Row& row, std::string* out) const override {
    // Reuses one row per thread, which saves an allocation for each row and keeps concurrent calls
    // apart. Choose resizes it and assigns every cell, so nothing of the previous row remains.
    thread_local Row chosen;
    choice_.Choose(row, &chosen);
    inner_->Append(chosen, out);
  }
  std::string Tail() const override { return inner_->Tail(); }
  std::string Empty() const override { return inner_->Empty(); }

 private:
  std::unique_ptr<Formatter> inner_;
  ColumnChoice choice_;
};

}  // namespace

std::span<const DerivedQuantity> DerivedQuantities() { return kDerived; }

void ColumnChoice::Choose(const Row& row, Row* chosen) const {
  chosen->resize(from.size());
  for (std::size_t i = 0; i < from.size(); ++i) {
    const Cell& cell = row[static_cast<std::size_t>(from[i].source)];
    if (from[i].derived == nullptr) {
      (*chosen)[i] = cell;
      if (clip_texts) Clip(TableWidth(columns[i]), &(*chosen)[i]);
      continue;
    }
    float value = 0.0f;
    // A source cell that holds no float, or a value the function refuses, becomes an empty cell: a
    // KP of 0 leaves KP_dB blank.
    const float* source = std::get_if<float>(&cell);
    if (source != nullptr && from[i].derived->value(*source, &value)) {
      (*chosen)[i] = value;
    } else {
      (*chosen)[i] = std::monostate{};
    }
  }
}

// Appends to *choice without clearing it, and after an error the columns added before the bad name
// are still there.
Status ChooseColumns(const std::vector<Column>& columns, const std::vector<std::string>& names,
                     ColumnChoice* choice) {
  for (const std::string& name : names) {
    if (name.empty()) return Status::Usage("--columns: no value given");
    Status added;
    if (SameName(name, "all")) {
      for (std::size_t i = 0; i < columns.size() && added.ok(); ++i) {
        added = Add(columns[i], {static_cast<int>(i), nullptr}, choice);
      }
    } else if (const int column = FindColumn(columns, name); column >= 0) {
      added = Add(columns[static_cast<std::size_t>(column)], {column, nullptr}, choice);
    } else {
      // Reached only when no column of the rows answers to the name, so a real column wins over a
      // derived quantity of the same name.
      int source = -1;
      const DerivedQuantity* derived = DerivedNamed(columns, name, &source);
      if (derived == nullptr) return Unknown(columns, name);
      added = Add(ColumnOf(*derived), {source, derived}, choice);
    }
    if (!added.ok()) return added;
  }
  return Status::Ok();
}

// The indices are not checked: each must be valid for `columns`, and a repeated one is kept,
// unlike in ChooseColumns.
ColumnChoice ChoiceOf(const std::vector<Column>& columns, const std::vector<int>& indices) {
  ColumnChoice choice;
  for (const int i : indices) {
    choice.columns.push_back(columns[static_cast<std::size_t>(i)]);
    choice.from.push_back({i, nullptr});
  }
  return choice;
}

std::unique_ptr<Formatter> ChosenFormatter(std::unique_ptr<Formatter> inner,
                                           const ColumnChoice& choice) {
  return std::make_unique<Chosen>(std::move(inner), choice);
}

}  // namespace rfstage
