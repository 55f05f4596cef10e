// A program run on a pseudo-terminal, driven from the test: keys typed into the master,
// the screen read back from it, the terminal's mode read from it while and after it runs.
#ifndef TESTS_SUPPORT_PTY_SESSION_H_
#define TESTS_SUPPORT_PTY_SESSION_H_

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <string>
#include <vector>

namespace test_support {

/// One run of a program with its stdin, stdout and stderr on a new pseudo-terminal.
class PtySession {
 public:
  /// Starts `argv` (argv[0] the program's path). With `stdout_to_pipe` its stdout is a pipe
  /// instead of the terminal (stdin and stderr stay on it). The program leads the terminal's
  /// session, so the system discards the stops of its orphaned process group; `under_a_shell`
  /// starts it instead as a job of a small job-control shell, which on a stop takes the
  /// terminal back, writes "[stopped]" and continues the job in the foreground when a line is
  /// typed.
  explicit PtySession(const std::vector<std::string>& argv, bool stdout_to_pipe = false,
                      bool under_a_shell = false);
  /// Ends the program if it still runs.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  /// Whether the terminal was made and the child created (not yet whether it executed).
  bool Started() const { return pid_ > 0 && master_ >= 0; }
  /// Reads the screen until it holds `text`; false after `timeout_ms`.
  bool ReadUntil(const std::string& text, int timeout_ms = 5000);
  /// Reads the screen until `text` appears after the place where the last ReadPast found its
  /// text (at first, the start), and moves that place past it; false after `timeout_ms`.
  bool ReadPast(const std::string& text, int timeout_ms = 5000);
  /// Types bytes on the keyboard.
  void Type(const std::string& bytes);
  /// Reads the screen for `ms` milliseconds (the program keeps running).
  void Pause(int ms);
  /// Whether the program is still running.
  bool Running();
  /// Waits for the program's end, reading the screen; the wait status, or -1 after the
  /// timeout (the program is then killed).
  int Wait(int timeout_ms = 5000);
  /// Closes the reading end of the stdout pipe (with stdout_to_pipe).
  void ClosePipe();
  /// The process id of the program (under a shell: of the shell).
  pid_t Pid() const { return pid_; }
  /// Sends a signal to the program (under a shell: to the shell).
  void Signal(int number);
  /// The terminal's current mode (the slave's, read through the master).
  struct termios Mode() const;
  /// Waits until the terminal's ICANON flag is `canonical`; false after `timeout_ms`.
  bool WaitForMode(bool canonical, int timeout_ms = 5000);

  /// Everything the terminal showed so far (output, echo and stderr).
  const std::string& Screen() const { return screen_; }
  /// Everything written to the stdout pipe (with stdout_to_pipe).
  const std::string& Piped() const { return piped_; }

 private:
  void ReadFor(int timeout_ms);

  pid_t pid_ = -1;
  int master_ = -1;
  int pipe_ = -1;
  int status_ = -1;
  std::string screen_;
  std::string piped_;
  std::size_t past_ = 0;  // where the next ReadPast starts looking
};

/// The mode a new pseudo-terminal starts with.
struct termios NewTerminalMode();

/// Whether the mode has line mode and echo on, as a shell leaves it.
bool CanonicalWithEcho(const struct termios& mode);

/// Whether the mode is the one a new pseudo-terminal starts with (line mode and echo on,
/// every flag, and the key-mode counts VMIN and VTIME as they were).
bool AsOnANewTerminal(const struct termios& mode);

}  // namespace test_support

#endif  // TESTS_SUPPORT_PTY_SESSION_H_
