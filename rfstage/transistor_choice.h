// The --transistor option: a catalogue number, a name as the catalogue shows it, a record
// of the parts file, `all`, or a list of these separated by commas.
#ifndef RFSTAGE_TRANSISTOR_CHOICE_H_
#define RFSTAGE_TRANSISTOR_CHOICE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rfstage {

/// A transistor that can be chosen: a catalogue record or a record of the parts file.
struct Choosable {
  int number = 0;    ///< the catalogue number, 0 for a record of the parts file
  std::string name;  ///< the name as the catalogue shows it ("11-2Т934Б"), UTF-8
};

/// A name folded for matching: letters upper case, and the Cyrillic letters that look like
/// Latin ones (А В Е К М Н О Р С Т Х) taken as those, so "2T934Б" finds "2Т934Б".
std::string FoldName(std::string_view utf8);

/// The type designation of a catalogue name, which --transistor also takes: what follows the
/// number and the hyphen ("2Т934Б" of "11-2Т934Б"); the whole name when it has no hyphen.
std::string_view TypeDesignation(std::string_view name);

/// The chosen entries of `list` (indices, in the order asked; `all` is every entry), or
/// nothing with `error` set to the reason. A name is taken as it is written, else as the one
/// entry it may be read as (ReadsAs: case, look-alike letters, transliteration), which adds
/// a line to `notes` ("--transistor: 2T919B taken as 8 -2Т919В"); a name that may be read as
/// more than one entry is refused with them all.
bool ChooseTransistors(std::string_view text, const std::vector<Choosable>& list,
                       std::vector<std::size_t>* chosen, std::string* error,
                       std::vector<std::string>* notes = nullptr);

}  // namespace rfstage

#endif  // RFSTAGE_TRANSISTOR_CHOICE_H_
