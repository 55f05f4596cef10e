// The console kit: the one way the programs talk to the screen and the keyboard.
//
// The screen is an 80-column text console. The kit keeps the cursor column and lays out
// texts and numbers by its room check and its 14-column print zones. All texts handed to the
// kit are CP866 bytes (write them as "..."_cp866 literals, see cp866.h). The kit writes to
// stdout, reads from stdin and owns the terminal; no other code may touch them.
#ifndef CONSOLE_CONSOLE_H_
#define CONSOLE_CONSOLE_H_

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "console/cp866.h"
#include "console/formula.h"

namespace kit {

/// What follows a printed item.
enum class Ending {
  Stay,     ///< the next output continues on the same line
  Zone,     ///< a zone advance follows
  EndLine,  ///< a line end follows
};

/// The two behaviours of the kit: the microwave programs' and the HF program's.
enum class Profile {
  Microwave,      ///< clears the screen, 7-digit numbers, entries that ask again
  HighFrequency,  ///< never clears, 16-digit numbers, line editor, lenient entries
};

/// Exit statuses of the programs.
enum class ExitStatus : int {
  Success = 0,        ///< normal end
  Failure = 1,        ///< end of input; an input, file or mathematical error of mwmult
  FatalDisplay = 255  ///< after the fatal error display
};

/// Who is talking: set once by main() before any other kit call.
struct ProgramIdentity {
  std::string_view name;    ///< lower-case program name for stderr lines, e.g. "mwstage"
  std::string_view module;  ///< module name shown by the Microwave error display
  Profile profile;          ///< the kit's behaviour for this program
};

/// Starts the kit for a program; installs the terminal restore on every way out.
void StartConsole(const ProgramIdentity& identity);

/// Ends the program: flushes the screen, restores the terminal, exits with the status.
[[noreturn]] void EndProgram(ExitStatus status);

/// Clears the screen (only when stdout is a terminal) and puts the cursor at column 0.
/// In the HighFrequency profile it does nothing at all.
void ClearScreen();

/// Prints a CP866 text after the room check, then the ending.
void PrintText(std::string_view text, Ending ending);

/// Prints the profile's number display of x after the room check, then the ending.
void PrintNumber(float x, Ending ending);

/// Prints a text and ends its line.
inline void Line(std::string_view text) { PrintText(text, Ending::EndLine); }

/// Ends a line with nothing on it (beyond what is already there).
inline void EmptyLine() { PrintText("", Ending::EndLine); }

/// Prints a label and the number display of a value right after it, then the ending: the
/// same as PrintText(label, Ending::Stay) and PrintNumber(value, ending).
void PrintLabelled(std::string_view label, float value, Ending ending);

/// Prints a label, the number display of a value right after it, and the line end.
inline void ValueLine(std::string_view label, float value) {
  PrintLabelled(label, value, Ending::EndLine);
}

/// Prints the numbers through the picture (fields "##.#" and "##.#^^^^"); the line stays open.
void PrintPicture(std::string_view picture, std::initializer_list<float> numbers);

/// Numeric entry: prints "? ", reads a line and returns its number (profile's rules).
float InputNumber();

/// Text entry: prints "? ", reads a line and returns its text (profile's rules), in CP866.
std::string InputText();

/// The fatal error display for error `number` at `place`; ends the program with status 255.
[[noreturn]] void RunTimeError(ErrorNumber number, std::string_view place);

/// The fatal error display of an arithmetic fault; ends the program with status 255.
[[noreturn]] inline void RunTimeError(const ArithmeticFault& fault) {
  RunTimeError(fault.number, fault.step);
}

/// The cursor column of the current line, 0 to 80.
int CursorColumn();

/// Reads one raw line of at most `max_chars` characters (the rest of the line is dropped),
/// echoing it when stdin is not a terminal. Returns nothing at end of input. Takes nothing
/// from stdin past the line, so that a command run afterwards reads what follows.
std::optional<std::string> ReadLine(std::size_t max_chars);

/// A line typed for a command.
struct TypedLine {
  std::string bytes;  ///< the line in the terminal's own encoding, at most 64 KiB of it
  bool cut = false;   ///< whether more than blanks and dropped control bytes stood past them
};

/// Reads one raw line for a command as typed, in the terminal's own encoding and otherwise
/// unchanged, echoing it when stdin is not a terminal. A longer line than 64 KiB is read to its
/// end; its start is kept, and it is marked cut unless only blanks, tabs and the control bytes
/// that the editing drops stood past it.
/// Returns nothing at end of input. Takes nothing from stdin past the line.
std::optional<TypedLine> ReadTypedLine();

/// The number of characters of a line returned by ReadTypedLine.
std::size_t TypedLineCharacters(std::string_view typed);

/// Hands a command line (in the terminal's encoding) to /bin/sh with the program's stdin,
/// stdout and stderr and waits for it, ignoring SIGINT and SIGQUIT meanwhile as system(3)
/// does; output is flushed first. Returns the shell's exit status (128 + the signal when a
/// signal ended it), or -1 (after a report on stderr) when the shell cannot be started.
int RunShellCommand(const std::string& command);

/// Writes "<program>: <message>" and a line end to stderr (message in ASCII or CP866);
/// control bytes in the message are written as \xNN.
void ReportError(std::string_view message);

/// Like ReportError, but the message's bytes are written as they are, not converted from
/// CP866 (it quotes bytes of a file in their own encoding); control bytes are written as \xNN,
/// and so are the UTF-8 forms of the C1 controls in the UTF-8 build.
void ReportErrorVerbatim(std::string_view message);

/// An unrecoverable fault of the program itself: reports it on stderr and exits with 1.
[[noreturn]] void Fatal(std::string_view message);

}  // namespace kit

#endif  // CONSOLE_CONSOLE_H_
