/*
 * Looks up condition codes in the cores' tables and handles the ';' lists that rows carry.
 * FindCode ignores case but CellHasCode does not, so a code typed in another case should be
 * replaced by the spelling of the entry FindCode returns before rows are searched for it.
 */
#include "rfstage/warning_codes.h"

#include <algorithm>
#include <cctype>

#include "hfstage/check_codes.h"
#include "mwmult/stop_codes.h"
#include "mwstage/warning_codes.h"

namespace rfstage {

std::span<const kit::ConditionCode> ConditionCodes(CodedProgram program) {
  switch (program) {
    case CodedProgram::kMwstage: return mwstage::WarningCodes();
    case CodedProgram::kHfstage: return hfstage::CheckCodes();
    case CodedProgram::kMwmult: return mwmult::StopCodes();
  }
  return {};
}

const kit::ConditionCode* FindCode(CodedProgram program, std::string_view code) {
  for (const kit::ConditionCode& known : ConditionCodes(program)) {
    // With both ends given, the lengths must agree too, so a prefix is no match. The bytes are
    // taken as unsigned because std::tolower is undefined for negative values.
    if (std::equal(
            known.code.begin(), known.code.end(), code.begin(), code.end(),
            [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); })) {
      return &known;
    }
  }
  return nullptr;
}

int CodesColumn(const std::vector<Column>& columns) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == kCodesColumn) return static_cast<int>(i);
  }
  return -1;
}

bool CellHasCode(const Cell& cell, std::string_view code) {
  const std::string* list = std::get_if<std::string>(&cell);
  if (list == nullptr) return false;
  const std::vector<std::string_view> items = CodeItems(*list);
  // Whole items are compared: "AB" is not found in "ABC;D".
  return std::find(items.begin(), items.end(), code) != items.end();
}

bool RowHasCode(const std::vector<Column>& columns, const Row& row, std::string_view code) {
  const int column = CodesColumn(columns);
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return false;
  return CellHasCode(row[static_cast<std::size_t>(column)], code);
}

void AppendCode(std::string_view code, std::string* list) {
  if (!list->empty()) *list += ';';
  *list += code;
}

std::vector<std::string_view> CodeItems(std::string_view list) {
  std::vector<std::string_view> items;
  while (!list.empty()) {
    // The last item has no ';' after it, and the minimum turns npos into the list's end. "A;B"
    // gives "A" and "B", "A;" only "A", and "A;;B" has an empty item between.
    const std::size_t end = std::min(list.find(';'), list.size());
    // The items are views into the caller's text, which must outlive them.
    items.push_back(list.substr(0, end));
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return items;
}

}  // namespace rfstage
