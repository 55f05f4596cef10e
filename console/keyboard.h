// The keyboard: one typed line at a time, from a terminal or from a pipe or file.
//
// The screen's output is flushed right before every read(2) of stdin, that is whenever the
// program is about to wait for the keyboard; lines that are already in the input buffer are
// taken without a flush each, so a script fed through a pipe or a file in one piece costs one
// write per read.
#ifndef CONSOLE_KEYBOARD_H_
#define CONSOLE_KEYBOARD_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

/// How the characters of a line are edited.
enum class LineEditing {
  Plain,   ///< the terminal's own line mode; in piped bytes Backspace deletes, controls drop
  Editor,  ///< the HF editor: codes 32..126, Backspace, Left arrow, Esc clears the line
};

/// The edited line that `bytes` (one line without its line end) make under `editing`, of at
/// most `max_chars` characters.
std::string EditLine(std::string_view bytes, LineEditing editing, std::size_t max_chars);

/// Reads one line from stdin and echoes it when stdin is not a terminal; nothing at end of
/// input. The cursor column is 0 afterwards.
std::optional<std::string> KeyboardReadLine(std::size_t max_chars, LineEditing editing);

/// Reads one line from stdin as typed, in the terminal's encoding (Backspace and control
/// bytes of piped bytes applied), echoing it when stdin is not a terminal; nothing at end of
/// input. At most 64 KiB of a line are kept: the rest is read and dropped, and `*cut` tells
/// whether it held more than blanks and control bytes other than Backspace (the command of
/// the line is then not all there). The cursor column is 0 afterwards.
std::optional<std::string> KeyboardReadTypedLine(bool* cut);

/// From now on takes nothing from stdin for good beyond the lines read: a regular file is read
/// in blocks and given back by KeyboardGiveBackUnread, anything else a byte per read.
void KeyboardReadExactly();

/// Sets a regular stdin's offset back to the end of the last line taken (after
/// KeyboardReadExactly), so that a command or the caller reads what follows.
void KeyboardGiveBackUnread();

/// The errno of the read that ended the input, or 0 when the input came to its end.
int KeyboardReadError();

}  // namespace kit

#endif  // CONSOLE_KEYBOARD_H_
