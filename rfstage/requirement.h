// The requirements of --require: conditions every row kept must meet. A requirement is a
// comparison of a quantity with a number ("res_U1>=1.2", "eta>0.6", "PEX_W<2") or a named
// condition: `valid` (validity.h), `no-warning`, `no-check` (hfstage's limit checks),
// `no-stop` (mwmult's stops), `reserves>=R` (every reserve of the program compared),
// `no-warning=CODE` (no warning, check or stop of that code, warning_codes.h).
#ifndef RFSTAGE_REQUIREMENT_H_
#define RFSTAGE_REQUIREMENT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "rfstage/row.h"
#include "rfstage/status.h"

namespace rfstage {

/// How a value is compared with the requirement's number.
enum class Comparison { kLess, kLessEqual, kGreater, kGreaterEqual, kEqual, kNotEqual };

/// What a requirement asks of a row.
enum class Condition {
  kCompare,    ///< the quantity's value compared with the number
  kValid,      ///< the row is valid
  kNoWarning,  ///< no warning
  kNoCheck,    ///< no failed limit check
  kNoStop,     ///< no stop of the calculation
  kReserves,   ///< every reserve compared with the number
  kNoCode,     ///< no warning, check or stop of one code (no-warning=CODE)
};

/// One parsed requirement.
struct Requirement {
  std::string text;                                   ///< as typed, for the messages
  Condition condition = Condition::kCompare;          ///< what it asks
  std::vector<std::size_t> columns;                   ///< the columns it reads
  Comparison comparison = Comparison::kGreaterEqual;  ///< for kCompare and kReserves
  double number = 0.0;                                ///< the number compared with
  std::string code;                                   ///< for kNoCode: the code left out
};

/// Reads `text` as a requirement on rows of `columns`; a usage error ("--require: ...", with
/// a suggestion for a mistyped name) when it names no quantity of the rows or does not parse.
Status ParseRequirement(const std::vector<Column>& columns, const std::string& text,
                        Requirement* requirement);

/// Whether the row meets the requirement (an empty cell meets no comparison).
bool Holds(const Requirement& requirement, const Row& row);

/// The requirements of a run and the count of the rows each left out.
class RowFilter {
 public:
  /// No requirement.
  RowFilter() = default;
  /// Parses every text of --require against `columns` into `*filter`.
  static Status Make(const std::vector<Column>& columns, const std::vector<std::string>& texts,
                     RowFilter* filter);
  /// Whether there is no requirement.
  bool empty() const { return requirements_.empty(); }
  /// The requirements, in the order given.
  const std::vector<Requirement>& requirements() const { return requirements_; }
  /// Whether the row meets every requirement; adds 1 to `failed[i]` for every requirement i
  /// it fails (`failed` has a count per requirement).
  bool Keep(const Row& row, std::vector<std::uint64_t>* failed) const;

 private:
  std::vector<Requirement> requirements_;
};

/// The rows a run's filter saw and the count each requirement left out.
struct Tally {
  std::vector<std::uint64_t> failed;  ///< per requirement, the rows that failed it
  std::uint64_t rows = 0;             ///< the rows judged
};

/// The lines that say what was left out: one per requirement that left a row out,
/// "--require eta>0.6: 120 of 400 rows left out"; `failed` as RowFilter::Keep counts.
std::vector<std::string> LeftOutLines(const RowFilter& filter,
                                      const std::vector<std::uint64_t>& failed, std::uint64_t rows);

/// Writes each line onto stderr after the program's name.
void SayOnStderr(const std::vector<std::string>& lines);

}  // namespace rfstage

#endif  // RFSTAGE_REQUIREMENT_H_
