#include "console/terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace kit {

namespace {

// Everything below that a signal handler reads or writes is set before the handlers are
// installed or is a sig_atomic_t; the handlers call only async-signal-safe functions.
struct termios g_saved_mode;
struct termios g_key_mode;
volatile sig_atomic_t g_saved = 0;         // the mode of the start is known
volatile sig_atomic_t g_in_key_mode = 0;   // the terminal is in key mode now
volatile sig_atomic_t g_ever_changed = 0;  // key mode was entered at least once
volatile sig_atomic_t g_ending = 0;        // the final restore has begun: no retaking
volatile sig_atomic_t g_continued_in_key_mode = 0;

/// The dispositions the signals had before the kit took them, by signal number.
struct sigaction g_previous[NSIG];

/// The signals other than the real-time ones whose default action ends the process.
// clang-format off
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM, SIGSTKFLT, SIGXCPU,
    SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,    SIGSYS,
};
// clang-format on

// A stack for the handlers, so that a stack overflow (SIGSEGV) still restores the terminal.
alignas(16) char g_handler_stack[1 << 16];

/// Sets the terminal's mode, again when a signal interrupts the call.
void SetMode(const struct termios& mode) {
  const int saved_errno = errno;
  while (tcsetattr(STDIN_FILENO, TCSANOW, &mode) < 0 && errno == EINTR) {
  }
  errno = saved_errno;
}

/// Blocks the stop and continue signals for its lifetime, so that the stop handler never
/// sees the mode half changed.
class StopsBlocked {
 public:
  StopsBlocked() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTSTP);
    sigaddset(&stops, SIGCONT);
    sigprocmask(SIG_BLOCK, &stops, &before_);
  }
  ~StopsBlocked() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  StopsBlocked(const StopsBlocked&) = delete;
  StopsBlocked& operator=(const StopsBlocked&) = delete;

 private:
  sigset_t before_;
};

/// A signal that ends the process: restores the terminal, then lets the signal do what it
/// did before the kit took it (by default: end the program by that signal).
void EndBySignal(int number) {
  const int saved_errno = errno;
  RestoreTerminalForGood();
  sigaction(number, &g_previous[number], nullptr);
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, number);
  raise(number);
  sigprocmask(SIG_UNBLOCK, &own, nullptr);  // delivered here and now
  errno = saved_errno;
}

/// Ctrl-Z: gives the terminal back, stops by the default action, and on continuing takes the
/// terminal again for the editor. The stop signal stays blocked while the handler runs, except
/// for the moment of the stop itself, during which its action is the default one: a flood of
/// stops never nests the handler. When the program's process group is orphaned (the program
/// leads its own session) the system discards the stop and the handler simply goes on.
void StopWithTheTerminalRestored(int number) {
  const int saved_errno = errno;
  const bool retake = g_in_key_mode != 0;
  if (retake) {
    SetMode(g_saved_mode);
    g_in_key_mode = 0;
  }
  struct sigaction stop_by_default {};
  stop_by_default.sa_handler = SIG_DFL;
  sigemptyset(&stop_by_default.sa_mask);
  struct sigaction mine {};
  sigaction(number, &stop_by_default, &mine);
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, number);
  raise(number);
  sigprocmask(SIG_UNBLOCK, &own, nullptr);  // stopped here
  sigprocmask(SIG_BLOCK, &own, nullptr);    // blocked again before the handler is back
  sigaction(number, &mine, nullptr);
  // A SIGCONT that continued the program is held back by the handler's mask: pending now.
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  if (retake && g_ending == 0) {
    g_in_key_mode = 1;
    SetMode(g_key_mode);
    if (sigismember(&pending, SIGCONT) == 1) g_continued_in_key_mode = 1;
  }
  errno = saved_errno;
}

/// Installs `handler` for `number` unless the signal was ignored at start; remembers what it
/// replaced.
void Take(int number, void (*handler)(int), bool keep_ttou_open) {
  struct sigaction before {};
  if (sigaction(number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) return;
  g_previous[number] = before;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_ONSTACK;
  sigfillset(&action.sa_mask);
  // A stopped program continued in the background must be stopped by SIGTTOU when it takes
  // the terminal again, not change the terminal under the shell.
  if (keep_ttou_open) sigdelset(&action.sa_mask, SIGTTOU);
  sigaction(number, &action, nullptr);
}

/// Gives the handlers a stack of their own unless one is set up already (a sanitizer's).
void SetUpHandlerStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t own{};
  own.ss_sp = g_handler_stack;
  own.ss_size = sizeof g_handler_stack;
  sigaltstack(&own, nullptr);
}

void RestoreOnExit() { RestoreTerminalForGood(); }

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
  g_key_mode = g_saved_mode;
  g_key_mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  g_key_mode.c_cc[VMIN] = 1;
  g_key_mode.c_cc[VTIME] = 0;
  g_saved = 1;
  std::atexit(RestoreOnExit);
  SetUpHandlerStack();
  for (int number : kEndingSignals) Take(number, EndBySignal, false);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) Take(number, EndBySignal, false);
  Take(SIGTSTP, StopWithTheTerminalRestored, true);
}

void EnterKeyMode() {
  if (g_saved == 0) return;
  const StopsBlocked blocked;
  if (g_ending != 0) return;
  g_ever_changed = 1;
  g_in_key_mode = 1;
  SetMode(g_key_mode);
}

void RestoreTerminalMode() {
  if (g_saved == 0) return;
  const StopsBlocked blocked;
  if (g_in_key_mode == 0) return;
  // TCSANOW: waiting for output to drain could hang while the terminal is stopped (XOFF).
  SetMode(g_saved_mode);
  g_in_key_mode = 0;
}

void RestoreTerminalForGood() {
  if (g_saved == 0) return;
  const StopsBlocked blocked;
  g_ending = 1;
  // Whatever a stop between the last restore and now did, the mode of the start is set.
  if (g_ever_changed != 0 || g_in_key_mode != 0) SetMode(g_saved_mode);
  g_in_key_mode = 0;
}

bool TakeContinuedInKeyMode() {
  if (g_continued_in_key_mode == 0) return false;
  g_continued_in_key_mode = 0;
  return true;
}

void WaitForKeyPress() {
  if (!StdinIsTerminal()) return;
  // Key mode first, so that keys typed during the moment are not echoed before they are
  // dropped.
  EnterKeyMode();
  struct timespec moment {
    0, 500'000'000
  };
  while (nanosleep(&moment, &moment) < 0 && errno == EINTR) {
  }
  tcflush(STDIN_FILENO, TCIFLUSH);
  char key = 0;
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  RestoreTerminalMode();
}

}  // namespace kit
