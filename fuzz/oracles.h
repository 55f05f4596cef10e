// What the entries and line editors must make of a typed line, worked out again from their
// rules with other means than the kit's: the numbers are converted by std::from_chars, the
// &H/&O/&B integers rounded bit by bit, the editors run as key-by-key state machines.
#ifndef FUZZ_ORACLES_H_
#define FUZZ_ORACLES_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "console/entry.h"
#include "console/keyboard.h"

/// The numeric entry of the microwave profile.
kit::NumberEntry ExpectedMicrowaveNumber(std::string_view line);

/// The numeric entry of the HF profile.
kit::NumberEntry ExpectedHighFrequencyNumber(std::string_view line);

/// The text entry of the microwave profile.
kit::TextEntry ExpectedMicrowaveText(std::string_view line);

/// The text entry of the HF profile.
kit::TextEntry ExpectedHighFrequencyText(std::string_view line);

/// The line that the keys in `bytes` leave under `editing`.
std::string ExpectedEditedLine(std::string_view bytes, kit::LineEditing editing,
                               std::size_t max_chars);

/// Whether two entry results are the same (verdict, and the value's bits when accepted).
bool SameEntry(const kit::NumberEntry& a, const kit::NumberEntry& b);

/// "Accepted 0x3F800000 (1)" for messages.
std::string Describe(const kit::NumberEntry& entry);

#endif  // FUZZ_ORACLES_H_
