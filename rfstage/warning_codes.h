// The English codes of the warnings (mwstage), the failed limit checks (hfstage) and the
// stops (mwmult) in the rows: every stage and mode row ends with the column `warning_codes`,
// the codes of its point joined by ';' (a list in JSON). The codes, meanings and what to try
// are the cores' tables (mwstage/warning_codes.h, hfstage/check_codes.h, mwmult/stop_codes.h).
#ifndef RFSTAGE_WARNING_CODES_H_
#define RFSTAGE_WARNING_CODES_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/condition_code.h"
#include "rfstage/row.h"

namespace rfstage {

/// The header of the column of codes.
inline constexpr std::string_view kCodesColumn = "warning_codes";

/// A program whose rows carry codes.
enum class CodedProgram {
  kMwstage,  ///< the warnings of a stage calculation
  kHfstage,  ///< the failed limit check
  kMwmult,   ///< the stop
};

/// Every code `program` can give, with its meaning and what to try, in the core's order.
std::span<const kit::ConditionCode> ConditionCodes(CodedProgram program);

/// The code of `program` called `code` (letters compared without case), or nullptr.
const kit::ConditionCode* FindCode(CodedProgram program, std::string_view code);

/// The index of the column of codes among `columns`, or -1 (a search or catalogue row).
int CodesColumn(const std::vector<Column>& columns);

/// Whether the cell of a codes column holds `code` (exactly, as one of its items).
bool CellHasCode(const Cell& cell, std::string_view code);

/// Whether `row` (of `columns`) holds `code`; false for rows without a codes column.
bool RowHasCode(const std::vector<Column>& columns, const Row& row, std::string_view code);

/// Adds `code` to a list of codes, ';' before it unless the list is empty.
void AppendCode(std::string_view code, std::string* list);

/// The items of a list of codes, in order ("" gives none).
std::vector<std::string_view> CodeItems(std::string_view list);

}  // namespace rfstage

#endif  // RFSTAGE_WARNING_CODES_H_
