// Reading a typed line as a number or a text, by the rules of each profile (pure functions).
#ifndef CONSOLE_ENTRY_H_
#define CONSOLE_ENTRY_H_

#include <string>
#include <string_view>

namespace kit {

/// What a numeric entry makes of a typed line.
enum class NumberVerdict {
  Accepted,  ///< the value is the number typed
  Refused,   ///< not a well-formed number: "Redo from start"
  Overflow,  ///< a number beyond the single-precision range: "Overflow", "Redo from start"
};

/// A typed line read as a number.
struct NumberEntry {
  NumberVerdict verdict = NumberVerdict::Accepted;  ///< whether the line is taken
  float value = 0.0f;                               ///< the number, when accepted
};

/// A typed line read as a text.
struct TextEntry {
  bool accepted = true;  ///< false when something stands after the text
  std::string text;      ///< the text, when accepted
};

/// The microwave profile: one decimal number (E or D exponent) between blanks and tabs,
/// nothing else; a blank line is 0.
NumberEntry ReadMicrowaveNumber(std::string_view line);

/// The HF profile: the first item of the line (decimal, or &H, &O, &Q, &B integers); the rest
/// of the line is ignored; no number is 0. Only a number beyond the single range is refused.
NumberEntry ReadHighFrequencyNumber(std::string_view line);

/// The microwave profile: a quoted text, or the text up to a comma with trailing blanks
/// removed; anything after it refuses the line.
TextEntry ReadMicrowaveText(std::string_view line);

/// The HF profile: a quoted text, or everything up to the first comma, blanks trimmed.
TextEntry ReadHighFrequencyText(std::string_view line);

}  // namespace kit

#endif  // CONSOLE_ENTRY_H_
