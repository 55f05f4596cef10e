#include "rfstage/row.h"

#include <algorithm>
#include <cctype>

namespace rfstage {

namespace {

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

int FindColumn(const std::vector<Column>& columns, const std::string& name) {
  // The header first, then the header without its unit, then the aliases: "P0" finds P0_W.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (SameName(columns[i].name, name)) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // The symbol is the header without its unit ("U0_used" of U0_used_V); where the unit is
    // not known, the header up to its first '_'.
    const std::string& header = columns[i].name;
    const std::string_view suffix = kit::UnitSuffix(columns[i].unit);
    std::size_t unit = header.find('_');
    if (!suffix.empty() && header.ends_with(suffix)) unit = header.size() - suffix.size();
    if (unit != std::string::npos && SameName(header.substr(0, unit), name)) {
      return static_cast<int>(i);
    }
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    for (const std::string& alias : columns[i].aliases) {
      if (SameName(alias, name)) return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace rfstage
