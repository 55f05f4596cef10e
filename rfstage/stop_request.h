// A sweep stopped by a signal: SIGINT, SIGTERM, SIGHUP and SIGQUIT only ask for the stop,
// which the sweep takes at the end of a point; it ends its output there (every row whole, a
// JSON array closed), flushes it and then dies by the same signal, so that the shell sees it.
#ifndef RFSTAGE_STOP_REQUEST_H_
#define RFSTAGE_STOP_REQUEST_H_

namespace rfstage {

/// Catches the four stop signals, except those ignored when the program started (they stay
/// ignored). A handler only notes the signal and is taken once: a second signal of the same
/// kind acts as if none were caught (it ends the program at once).
void CatchStopSignals();

/// The stop signal that came, or 0.
int StopSignal();

/// Whether a stop signal came; cheap enough to ask after every point.
inline bool StopRequested() { return StopSignal() != 0; }

/// Ends the program by `signal` with its default action (never returns).
[[noreturn]] void DieBySignal(int signal);

}  // namespace rfstage

#endif  // RFSTAGE_STOP_REQUEST_H_
