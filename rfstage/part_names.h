// The names a parts file may give its records. --transistor must reach every record by its
// name and must still reach every catalogue record as before, and a name goes into tables,
// CSV files and error lines; so a name is refused when --transistor would read it otherwise
// (blanks at its ends, a comma), when it would pick it instead of a catalogue record or an
// earlier record (the same name once letters are folded as --transistor folds them), when it
// holds a control character, or when a spreadsheet would take it for a formula.
#ifndef RFSTAGE_PART_NAMES_H_
#define RFSTAGE_PART_NAMES_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rfstage {

/// Why `name` cannot be the name of a record, or nothing when it can. `reserved` are the
/// catalogue's names ("11-2Т934Б") and "all"; `earlier` the names of the records before it.
std::optional<std::string> NameFault(std::string_view name, std::span<const std::string> reserved,
                                     std::span<const std::string> earlier);

}  // namespace rfstage

#endif  // RFSTAGE_PART_NAMES_H_
