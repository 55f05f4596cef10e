// The size of the terminal a text plot is drawn for.
#ifndef RFSTAGE_TERMINAL_SIZE_H_
#define RFSTAGE_TERMINAL_SIZE_H_

namespace rfstage {

/// Columns and rows of a terminal.
struct TerminalSize {
  int columns = 80;  ///< characters in a line
  int rows = 24;     ///< lines
};

/// The size of the terminal on stdout (TIOCGWINSZ); else $COLUMNS and $LINES where they are
/// whole numbers from 10 to 1000; else 80 by 24.
TerminalSize StdoutTerminalSize();

}  // namespace rfstage

#endif  // RFSTAGE_TERMINAL_SIZE_H_
