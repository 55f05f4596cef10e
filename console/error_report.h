// The program's own error lines on stderr, below the screen: "<program>: <message>". Nothing
// here touches the screen buffer, so the screen itself may report through it.
#ifndef CONSOLE_ERROR_REPORT_H_
#define CONSOLE_ERROR_REPORT_H_

#include <string_view>

namespace kit {

/// What the bytes of a message are.
enum class MessageBytes {
  Cp866,      ///< the program's own CP866 text, written in the terminal's encoding
  AsTheyAre,  ///< bytes quoted from a file or typed input, written unconverted
};

/// Sets the program name that starts every error line ("console" until it is set).
void SetReportedName(std::string_view name);

/// Writes "<program>: <message>" and a line end to stderr. Control bytes are written as \xNN
/// so that none can reach the terminal; so are the UTF-8 forms of the C1 controls of bytes
/// written as they are in a UTF-8 build.
void WriteErrorLine(std::string_view message, MessageBytes bytes);

/// A fault of the system around the program (stdout cannot be written): the error line, the
/// terminal restored, exit status 1.
[[noreturn]] void ExitOnSystemFault(std::string_view message);

}  // namespace kit

#endif  // CONSOLE_ERROR_REPORT_H_
