// The amplitude dialogue: while the load resistance RL = UK/IN is above the shunt
// resistance RP, the user is asked for a new current amplitude IN.
#ifndef MWMULT_AMPLITUDE_DIALOGUE_H_
#define MWMULT_AMPLITUDE_DIALOGUE_H_

#include <string>
#include <string_view>

/// Longest dialogue line the program takes.
inline constexpr std::size_t kLongestAmplitudeLine = 255;

/// What one typed line of the dialogue holds.
enum class AmplitudeLine {
  Blank,       ///< nothing but blanks: the next line is read
  Unchanged,   ///< the number is empty ("," or "/" first): IN stays as it is
  Number,      ///< a number was read
  NotANumber,  ///< the text is not a real number
  OutOfRange,  ///< the number is beyond the single-precision range
};

/// A typed line read as an amplitude.
struct AmplitudeEntry {
  AmplitudeLine kind = AmplitudeLine::Blank;  ///< what the line holds
  float value = 0.0f;                         ///< the number, for AmplitudeLine::Number
  std::string text;                           ///< the number's text as typed
};

/// Reads the number at the start of a line: blanks skipped, the number ends at a blank, a
/// comma, a slash or the line end, and the rest of the line is ignored.
AmplitudeEntry ReadAmplitudeEntry(std::string_view line);

/// Step 7 of the calculation: RL = UK/IN, and while RL > RP the line "IN=... ЗАДАЙТЕ МЕНЬШУЮ
/// АМПЛИТУДУ" and a new IN from the keyboard. An IN of zero leaves the load unbounded, so it
/// is asked for again as well.
void AmplitudeDialogue();

#endif  // MWMULT_AMPLITUDE_DIALOGUE_H_
