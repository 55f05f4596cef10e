#include "console/terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <cstdlib>
#include <ctime>

namespace kit {

namespace {

struct termios g_saved_mode;
volatile sig_atomic_t g_saved = 0;
volatile sig_atomic_t g_changed = 0;

void RestoreOnExit() { RestoreTerminalMode(); }

volatile sig_atomic_t g_in_key_mode = 0;

/// Restores the terminal, then lets the signal do what it would have done.
void RestoreAndReraise(int signal_number) {
  RestoreTerminalMode();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void InstallRestore(int signal_number, void (*handler)(int));

/// A stop (Ctrl-Z) gives the terminal back while the program is stopped and takes it again
/// for the line editor when the program continues.
void RestoreWhileStopped(int signal_number) {
  const sig_atomic_t in_key_mode = g_in_key_mode;
  RestoreTerminalMode();
  signal(signal_number, SIG_DFL);
  // The signal is blocked while its handler runs: unblock it so that it stops the program
  // here and now, not again and again after the handler has returned.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signal_number);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(signal_number);
  // Continued here.
  InstallRestore(signal_number, RestoreWhileStopped);
  if (in_key_mode != 0) EnterKeyMode();
}

void InstallRestore(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

// What stdin and stdout are does not change during a run: asked once.
bool StdinIsTerminal() {
  static const bool terminal = isatty(STDIN_FILENO) == 1;
  return terminal;
}

bool StdoutIsTerminal() {
  static const bool terminal = isatty(STDOUT_FILENO) == 1;
  return terminal;
}

void SaveTerminalMode() {
  if (!StdinIsTerminal() || tcgetattr(STDIN_FILENO, &g_saved_mode) != 0) return;
  g_saved = 1;
  std::atexit(RestoreOnExit);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    InstallRestore(signal_number, RestoreAndReraise);
  }
  InstallRestore(SIGTSTP, RestoreWhileStopped);
}

void EnterKeyMode() {
  if (g_saved == 0) return;
  struct termios mode = g_saved_mode;
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  g_changed = 1;
  g_in_key_mode = 1;
  tcsetattr(STDIN_FILENO, TCSANOW, &mode);
}

void RestoreTerminalMode() {
  if (g_saved == 0 || g_changed == 0) return;
  // TCSANOW: waiting for output to drain could hang while the terminal is stopped (XOFF).
  tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_mode);
  g_changed = 0;
  g_in_key_mode = 0;
}

void WaitForKeyPress() {
  if (!StdinIsTerminal()) return;
  // Key mode first, so that keys typed during the moment are not echoed before they are
  // dropped.
  EnterKeyMode();
  struct timespec moment {0, 500'000'000};
  nanosleep(&moment, nullptr);
  tcflush(STDIN_FILENO, TCIFLUSH);
  char key = 0;
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  RestoreTerminalMode();
}

}  // namespace kit
