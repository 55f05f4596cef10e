// The rows of the output: a fixed list of columns per command, one row per point.
#ifndef RFSTAGE_ROW_H_
#define RFSTAGE_ROW_H_

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "console/quantity.h"

namespace rfstage {

/// What a column holds.
enum class ColumnKind {
  kNumber,  ///< a stored single
  kWhole,   ///< a whole number (a catalogue number, an error number)
  kFlag,    ///< yes or no
  kText,    ///< UTF-8 text
  kList,    ///< short words joined by ';' in one text (CSV, table); an array in JSON
};

/// One column: its header (symbol and unit, "P0_W") and the other names it answers to.
struct Column {
  std::string name;                   ///< the header
  ColumnKind kind;                    ///< what it holds
  std::vector<std::string> aliases;   ///< other names for --sort and --plot ("gain")
  std::string meaning{};              ///< what it is, in English ("consumed power"); may be empty
  kit::Unit unit = kit::Unit::kNone;  ///< its unit, for the labels of a plot
  std::string unit_text{};            ///< a unit of its own ("dB", "%"), where `unit` has none
};

/// One cell: empty (not computed at this point) or a value of its column's kind.
using Cell = std::variant<std::monostate, float, std::int64_t, bool, std::string>;

/// One row: a cell per column, in the order of the columns.
using Row = std::vector<Cell>;

/// The index of the column called `name` (its header, its header without the unit suffix,
/// or an alias; letters compared without case), or -1.
int FindColumn(const std::vector<Column>& columns, const std::string& name);

}  // namespace rfstage

#endif  // RFSTAGE_ROW_H_
