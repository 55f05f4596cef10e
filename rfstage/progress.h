// The progress bar of a long sweep, on stderr, shown only when stderr is a terminal and the
// sweep has run for more than a second.
#ifndef RFSTAGE_PROGRESS_H_
#define RFSTAGE_PROGRESS_H_

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace rfstage {

/// Counts the points of a sweep and redraws a bar on a terminal now and then.
class Progress {
 public:
  /// A bar for `total` points onto `out`, drawn only when `enabled` (stderr is a terminal).
  Progress(std::uint64_t total, bool enabled, std::FILE* out = stderr);
  /// Clears the bar from the terminal if it was drawn.
  ~Progress();
  /// Counts one point done; cheap: the clock is read every 1024 points.
  void Step() {
    if (enabled_ && (++done_ & 1023u) == 0) Tick();
  }

 private:
  void Tick();
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  bool enabled_;
  bool drawn_ = false;
  std::FILE* out_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_;
};

/// Whether the stream is a terminal.
bool IsTerminal(std::FILE* stream);

}  // namespace rfstage

#endif  // RFSTAGE_PROGRESS_H_
