// The transistors of a stage subcommand: the catalogue and the parts of the user's file, and
// the entries --transistor chooses.
#ifndef RFSTAGE_TRANSISTOR_LIST_H_
#define RFSTAGE_TRANSISTOR_LIST_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rfstage/parts_file.h"
#include "rfstage/status.h"
#include "rfstage/transistor_choice.h"

namespace rfstage {

/// The records of the parts file `path` (none when empty) for `section`, whose names may not
/// be those of `catalogue` nor "all".
Status LoadParts(const std::string& path, std::string_view section,
                 std::span<const FieldRule> fields, const std::vector<Choosable>& catalogue,
                 std::vector<PartRecord>* parts);

/// The entries `text` chooses of `list` (see ChooseTransistors); `program` names the
/// catalogue command in the message of a name not found. A name taken loosely is said on
/// stderr ("rfstage: --transistor: 2T919B taken as 8 -2Т919В").
Status Choose(const std::string& text, const std::vector<Choosable>& list, std::string_view program,
              std::vector<std::size_t>* chosen);

/// The identities of a list of transistors.
template <class Transistor>
std::vector<Choosable> IdsOf(const std::vector<Transistor>& list) {
  std::vector<Choosable> ids;
  for (const Transistor& t : list) ids.push_back(t.id);
  return ids;
}

}  // namespace rfstage

#endif  // RFSTAGE_TRANSISTOR_LIST_H_
