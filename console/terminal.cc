#include "console/terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <cstdlib>
#include <ctime>

namespace {

struct termios g_saved_mode;
volatile sig_atomic_t g_saved = 0;
volatile sig_atomic_t g_changed = 0;

void RestoreOnExit() { RestoreTerminalMode(); }

/// Restores the terminal, then lets the signal do what it would have done.
void RestoreAndReraise(int signal_number) {
  RestoreTerminalMode();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

}  // namespace

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void SaveTerminalMode() {
  if (!StdinIsTerminal() || tcgetattr(STDIN_FILENO, &g_saved_mode) != 0) return;
  g_saved = 1;
  std::atexit(RestoreOnExit);
  struct sigaction action {};
  action.sa_handler = RestoreAndReraise;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

void EnterKeyMode() {
  if (g_saved == 0) return;
  struct termios mode = g_saved_mode;
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  g_changed = 1;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &mode);
}

void RestoreTerminalMode() {
  if (g_saved == 0 || g_changed == 0) return;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_mode);
  g_changed = 0;
}

void WaitForKeyPress() {
  if (!StdinIsTerminal()) return;
  struct timespec moment {0, 500'000'000};
  nanosleep(&moment, nullptr);
  tcflush(STDIN_FILENO, TCIFLUSH);
  EnterKeyMode();
  char key = 0;
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  RestoreTerminalMode();
}
