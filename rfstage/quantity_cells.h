// The columns and cells of the cores' quantities: a quantity's header, kind and aliases as
// a column, and its value at a point as a cell.
#ifndef RFSTAGE_QUANTITY_CELLS_H_
#define RFSTAGE_QUANTITY_CELLS_H_

#include <span>
#include <string>
#include <vector>

#include "console/quantity.h"
#include "rfstage/parts_file.h"
#include "rfstage/row.h"

namespace rfstage {

/// The column of a quantity: its header ("P0_W"), what it holds, its aliases, meaning and unit.
template <class Source>
Column ColumnOf(const kit::Quantity<Source>& quantity) {
  Column column{
      kit::Header(quantity), ColumnKind::kNumber, {}, std::string(quantity.meaning), quantity.unit};
  if (quantity.form == kit::Form::kWhole) column.kind = ColumnKind::kWhole;
  if (quantity.form == kit::Form::kFlag) column.kind = ColumnKind::kFlag;
  for (const std::string_view alias : quantity.aliases) {
    if (!alias.empty()) column.aliases.emplace_back(alias);
  }
  return column;
}

/// Appends the columns of every quantity of a table.
template <class Source>
void AppendColumns(std::span<const kit::Quantity<Source>> table, std::vector<Column>* columns) {
  for (const kit::Quantity<Source>& quantity : table) columns->push_back(ColumnOf(quantity));
}

/// Sets `cell` to the quantity's value in `source`, or empty where it was not reached.
template <class Source>
void SetCell(const kit::Quantity<Source>& quantity, const Source& source, Cell& cell) {
  const std::optional<double> value = quantity.read(source);
  if (!value) {
    cell = std::monostate{};
  } else if (quantity.form == kit::Form::kWhole) {
    cell = static_cast<std::int64_t>(*value);
  } else if (quantity.form == kit::Form::kFlag) {
    cell = *value != 0.0;
  } else {
    cell = static_cast<float>(*value);
  }
}

/// Sets the cells from `*at` on to the values of every quantity of a table; moves `*at`.
template <class Source>
void SetCells(std::span<const kit::Quantity<Source>> table, const Source& source, Row& row,
              std::size_t* at) {
  for (const kit::Quantity<Source>& quantity : table) SetCell(quantity, source, row[(*at)++]);
}

/// The quantity of `table` whose symbol is `symbol`; the table must have it.
template <class Source>
const kit::Quantity<Source>& QuantityNamed(std::span<const kit::Quantity<Source>> table,
                                           std::string_view symbol) {
  for (const kit::Quantity<Source>& quantity : table) {
    if (quantity.symbol == symbol) return quantity;
  }
  return table.front();
}

/// The rules of the parts file's fields: a field per quantity, named by its header.
template <class Record>
std::vector<FieldRule> FieldRulesOf(std::span<const kit::Quantity<Record>> fields) {
  std::vector<FieldRule> rules;
  for (const kit::Quantity<Record>& field : fields) {
    rules.push_back({kit::Header(field), field.min, field.max, field.form == kit::Form::kWhole});
  }
  return rules;
}

}  // namespace rfstage

#endif  // RFSTAGE_QUANTITY_CELLS_H_
