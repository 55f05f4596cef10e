// The terminal under stdin: its mode for the HF line editor and its restore on every way out.
//
// When stdin is a terminal, SaveTerminalMode takes every signal whose default action ends the
// process (unless the caller left it ignored): its handler gives the terminal its mode back and
// then ends the program by that same signal. A stop (Ctrl-Z) gives the terminal back while the
// program is stopped and takes it again when the program continues.
#ifndef CONSOLE_TERMINAL_H_
#define CONSOLE_TERMINAL_H_

namespace kit {

/// Whether stdin is a terminal.
bool StdinIsTerminal();

/// Whether stdout is a terminal.
bool StdoutIsTerminal();

/// Remembers the terminal's mode and installs its restore for exit, for every signal that
/// ends the process and for the stop signal; signals ignored at start are left ignored.
void SaveTerminalMode();

/// Puts the terminal in non-canonical mode without echo (one key at a time).
void EnterKeyMode();

/// Gives the terminal back the mode it had at start; the program may take it again later.
void RestoreTerminalMode();

/// The restore at the program's end: from now on no stop takes the terminal again, and the
/// mode of the start is set whatever state the tracking is in (async-signal-safe).
void RestoreTerminalForGood();

/// Whether the program was stopped and continued while the terminal was in key mode since
/// the last call (the line being edited should be shown again); clears the mark.
bool TakeContinuedInKeyMode();

/// Waits about half a second, drops pending typed input and waits for one key press.
void WaitForKeyPress();

}  // namespace kit

#endif  // CONSOLE_TERMINAL_H_
