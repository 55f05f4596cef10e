// The amplitude dialogue: while the core does not take the current amplitude IN (the load
// resistance RL = UK/IN is above the shunt resistance RP, or IN is not above zero), the user
// is asked for a new one.
#ifndef MWMULT_AMPLITUDE_DIALOGUE_H_
#define MWMULT_AMPLITUDE_DIALOGUE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "mwmult/core.h"

namespace mwmult {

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

/// Step 7 with the user, after `first`, the mode of steps 1 to 6: while the amplitude is not
/// taken, the line "IN=... ЗАДАЙТЕ МЕНЬШУЮ АМПЛИТУДУ" and a new IN from the keyboard. Returns
/// the outcome of the rest of the calculation (a report, a stop or an error, never
/// Status::SmallerAmplitude); a wrong entry or the end of input ends the program.
Outcome AmplitudeDialogue(const ParameterSet& parameters, const ModeResults& first);

}  // namespace mwmult

#endif  // MWMULT_AMPLITUDE_DIALOGUE_H_
