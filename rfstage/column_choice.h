// The columns a user chooses (--columns), in the order named, and the quantities rfstage
// derives from a column of the rows for them: the power gain in decibels and the efficiency
// in percent. The rows stay whole for the sort and the plot; only their text is chosen.
#ifndef RFSTAGE_COLUMN_CHOICE_H_
#define RFSTAGE_COLUMN_CHOICE_H_

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rfstage/row.h"
#include "rfstage/status.h"

namespace rfstage {

class Formatter;

/// A quantity computed from a number of another column, shown only where it is asked for.
struct DerivedQuantity {
  std::string_view header;   ///< its column's header ("KP_dB")
  std::string_view alias;    ///< another name ("gain_dB")
  std::string_view source;   ///< the column it is computed from (a name FindColumn knows)
  std::string_view unit;     ///< the unit it is shown in
  std::string_view meaning;  ///< what it is
  /// Its value from the source's; false where it has none (the gain in dB of a gain <= 0).
  bool (*value)(float source, float* derived);
};

/// The derived quantities: KP_dB = 10 log10 KP rounded once to a single, eta_pct = 100 eta
/// (the decimal text of eta with its point moved, so 0.6056113 is 60.56113).
std::span<const DerivedQuantity> DerivedQuantities();

/// Where a chosen column's cells come from.
struct ChosenColumn {
  int source = -1;                           ///< the column of the rows
  const DerivedQuantity* derived = nullptr;  ///< computed from it, or nullptr: as it is
};

/// The columns chosen, and how to make their row from a row of every column.
struct ColumnChoice {
  std::vector<Column> columns;     ///< the chosen columns, in order
  std::vector<ChosenColumn> from;  ///< where each one's cells come from
  /// Whether a text longer than its column's width in the table is cut there, ending in "…"
  /// (the narrow table of a terminal; the whole text is in the other formats).
  bool clip_texts = false;
  /// The cells of the chosen columns of `row`.
  void Choose(const Row& row, Row* chosen) const;
};

/// The columns named in `names` (headers, headers without their unit, aliases, the derived
/// quantities, "all" for every column of the rows in order) out of `columns`; an unknown
/// name or one given twice is a usage error of --columns.
Status ChooseColumns(const std::vector<Column>& columns, const std::vector<std::string>& names,
                     ColumnChoice* choice);

/// The chosen columns of these indices of `columns`, in order.
ColumnChoice ChoiceOf(const std::vector<Column>& columns, const std::vector<int>& indices);

/// A formatter of the chosen columns: `inner` formats `choice.columns`.
std::unique_ptr<Formatter> ChosenFormatter(std::unique_ptr<Formatter> inner,
                                           const ColumnChoice& choice);

}  // namespace rfstage

#endif  // RFSTAGE_COLUMN_CHOICE_H_
