// The screen: buffered CP866 output to stdout and the cursor column of the current line.
#ifndef CONSOLE_SCREEN_H_
#define CONSOLE_SCREEN_H_

#include <string>
#include <string_view>

namespace kit {

/// Width of the console line in columns.
inline constexpr int kLineWidth = 80;

/// Writes text at the cursor; a character past column 79 first wraps to a new line.
void ScreenWrite(std::string_view text);

/// What follows a text printed by ScreenPrint.
enum class ScreenAfter {
  Nothing,  ///< the cursor stays after the text
  Zone,     ///< a zone advance (ScreenZoneAdvance)
  LineEnd,  ///< a line end (ScreenLineEnd)
};

/// The room check for the text, the text and what follows it: the same bytes and the same
/// flushes as ScreenMakeRoom, ScreenWrite and the ending one after the other, in one step
/// when the text fits on the line.
void ScreenPrint(std::string_view text, ScreenAfter after);

/// ScreenPrint(first, ScreenAfter::Nothing), then ScreenPrint(second, after): a label and the
/// number after it, in one step when both fit on the line.
void ScreenPrintPair(std::string_view first, std::string_view second, ScreenAfter after);

/// Writes a line end; the cursor goes to column 0.
void ScreenLineEnd();

/// The room check: ends the open line first when `length` characters do not fit on it.
void ScreenMakeRoom(std::size_t length);

/// The zone advance: blanks to the next 14-column zone, or a line end when no whole zone fits.
void ScreenZoneAdvance();

/// Writes bytes that the terminal itself shows (the echo of a typed line) without moving
/// the kit's column; the caller sets the column afterwards.
void ScreenWriteRaw(std::string_view bytes);

/// Sets the cursor column after the user's own typing moved it.
void ScreenSetColumn(int column);

/// The cursor column, 0 to 80 (80: the line is full and the next character wraps).
int ScreenColumn();

/// Writes everything buffered to stdout.
void ScreenFlush();

/// Writes bytes that are already in the terminal's encoding (the echo of a line typed for a
/// command) after everything buffered; the caller sets the column afterwards.
void ScreenWriteTerminalBytes(std::string_view bytes);

/// What has been written on the current screen line so far (CP866; empty when it is too
/// long to know, or after ScreenWriteTerminalBytes).
std::string ScreenCurrentLine();

}  // namespace kit

#endif  // CONSOLE_SCREEN_H_
