// The terminal under stdin: its mode for the HF line editor and its restore on every way out.
#ifndef CONSOLE_TERMINAL_H_
#define CONSOLE_TERMINAL_H_

namespace kit {

/// Whether stdin is a terminal.
bool StdinIsTerminal();

/// Whether stdout is a terminal.
bool StdoutIsTerminal();

/// Remembers the terminal's mode and installs its restore for exit and SIGINT, SIGTERM, SIGHUP.
void SaveTerminalMode();

/// Puts the terminal in non-canonical mode without echo (one key at a time).
void EnterKeyMode();

/// Gives the terminal back the mode it had at start (safe to call from a signal handler).
void RestoreTerminalMode();

/// Waits about half a second, drops pending typed input and waits for one key press.
void WaitForKeyPress();

}  // namespace kit

#endif  // CONSOLE_TERMINAL_H_
