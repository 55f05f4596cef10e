// Whether a row's mode is physically meaningful. The formulas give a number at every point,
// also far from a transistor's range, where a mode draws negative power from its supply or
// converts more than it takes; rfstage says so in two columns at the end of every stage and
// mode row: `valid` and a `note` that names the first offending value. The dialogues show
// their numbers as they are; this is the tool's own judgement.
#ifndef RFSTAGE_VALIDITY_H_
#define RFSTAGE_VALIDITY_H_

#include <string>
#include <vector>

#include "rfstage/row.h"

namespace rfstage {

/// What a value of a row must be to be meaningful.
enum class Bound {
  kFinite,       ///< a finite number (every number of the row)
  kNotNegative,  ///< >= 0: supply power, dissipation, a case-temperature limit
  kPositive,     ///< > 0: a power gain
  kFraction,     ///< 0 to 1: an efficiency
};

/// The checks of one column.
struct ColumnCheck {
  std::size_t column = 0;        ///< the column checked
  Bound bound = Bound::kFinite;  ///< what its value must be
  std::string what;              ///< the offence the note names ("negative supply power")
  std::string name;              ///< the column's header, for the note
};

/// The judgement of the rows of one list of columns: the checks found from the columns'
/// aliases (consumed, dissipation, efficiency, gain, case_temperature), a finite value in
/// every number column, no fault (an `error` or `fault` cell).
class Validity {
 public:
  /// A judge of no checks (until one is assigned).
  Validity() = default;
  /// The judge of rows of `columns`, whose last two are `valid` and `note` (ValidityColumns).
  explicit Validity(const std::vector<Column>& columns);
  /// Sets the row's `valid` and `note` cells from its other cells.
  void Judge(Row& row) const;
  /// The note of a row's first offending value; empty when the row is valid.
  void Note(const Row& row, std::string* note) const;

 private:
  std::vector<std::size_t> faults_;  // columns that hold a fault when not empty
  std::vector<ColumnCheck> checks_;  // in the order of the columns
  std::vector<std::string> names_;   // the headers of the columns
};

/// The two columns every stage and mode row ends with: `valid` (a flag) and `note` (text).
std::vector<Column> ValidityColumns();

}  // namespace rfstage

#endif  // RFSTAGE_VALIDITY_H_
