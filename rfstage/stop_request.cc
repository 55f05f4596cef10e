#include "rfstage/stop_request.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace rfstage {

namespace {

std::atomic<int> stop_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteStop(int signal) { stop_signal.store(signal, std::memory_order_relaxed); }

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

void CatchStopSignals() {
  for (const int signal : kStopSignals) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
    struct sigaction caught {};
    caught.sa_handler = NoteStop;
    sigemptyset(&caught.sa_mask);
    // Writes and waits go on after the handler (a row is never cut by it); the handler is
    // taken once, so a second signal ends a program that cannot get on.
    caught.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(signal, &caught, nullptr);
  }
}

int StopSignal() { return stop_signal.load(std::memory_order_relaxed); }

void DieBySignal(int signal) {
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);  // not reached: the default action of every stop signal ends the program
}

}  // namespace rfstage
