// How a typed transistor name is read against a catalogue name: letters compared without
// case, the Cyrillic capitals that look like Latin ones taken as those, and the Latin letters
// that transliterate a Cyrillic one (B for Б, V for В, G for Г, D for Д) taken for either.
#ifndef RFSTAGE_NAME_READING_H_
#define RFSTAGE_NAME_READING_H_

#include <string_view>

namespace rfstage {

/// A code point folded for matching: small letters (Latin and Cyrillic) as capitals, and the
/// Cyrillic capitals that look like Latin ones (А В Е К М Н О Р С Т Х) as those.
long FoldLetter(long code);

/// Whether `typed` may be read as `name`: the same length in characters, and at each place
/// the same letter once both are folded, or a Latin letter of `typed` that transliterates
/// the Cyrillic letter of `name` ("2T934B" reads as both 2Т934Б and 2Т934В).
bool ReadsAs(std::string_view typed, std::string_view name);

}  // namespace rfstage

#endif  // RFSTAGE_NAME_READING_H_
