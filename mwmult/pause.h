// The pause, and the lines the program shows around it.
#ifndef MWMULT_PAUSE_H_
#define MWMULT_PAUSE_H_

#include <cstddef>
#include <string_view>

namespace mwmult {

/// Longest command the pause runs, in characters (trailing blanks and tabs not counted).
inline constexpr std::size_t kLongestPauseLine = 128;

/// Shows one whole line; the first line after a pause is preceded by an empty line.
void ShowLine(std::string_view text);

/// The pause: shows its line and reads one; a line of two or more characters (trailing
/// blanks and tabs dropped) is run by the command interpreter exactly as typed. A longer line
/// than kLongestPauseLine is not run, however long (a line past what the keyboard keeps is
/// read to its end and not run either): one line on stderr says so and the pause is shown
/// again. End of input is an empty line.
void Pause();

/// The command a typed pause line asks for (bytes in the terminal's encoding): the line
/// without its trailing blanks and tabs, or an empty text when fewer than two characters
/// remain.
std::string_view PauseCommand(std::string_view line);

}  // namespace mwmult

#endif  // MWMULT_PAUSE_H_
