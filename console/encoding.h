// The kit's boundary with the terminal: the bytes the programs speak (CP866) and the bytes
// the terminal takes. The build option CONSOLE_ENCODING chooses CP866 (bytes pass as they
// are) or UTF8 (output CP866 -> UTF-8, typed UTF-8 -> CP866).
#ifndef CONSOLE_ENCODING_H_
#define CONSOLE_ENCODING_H_

#include <string>
#include <string_view>

namespace kit {

/// Whether this build speaks UTF-8 to the terminal.
bool TerminalIsUtf8();

/// The bytes to write for a CP866 text.
std::string ToTerminal(std::string_view cp866);

/// Appends the bytes to write for a CP866 text to `out`.
void AppendToTerminal(std::string_view cp866, std::string* out);

/// The CP866 text of bytes typed in the terminal's encoding; a byte sequence that is not
/// UTF-8, or a character CP866 lacks, becomes one unreadable character "?".
std::string FromTerminal(std::string_view typed);

/// The number of characters that bytes in the terminal's encoding make (a UTF-8 character
/// counts once, whatever its length).
std::size_t TypedCharacters(std::string_view typed);

}  // namespace kit

#endif  // CONSOLE_ENCODING_H_
