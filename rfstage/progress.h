// The progress bar of a long sweep, on stderr, shown only when stderr is a terminal and the
// sweep has run for more than a second: the share done, the points done of all and an
// estimate of the time left. A clock thread redraws it by time, however slow the points are.
#ifndef RFSTAGE_PROGRESS_H_
#define RFSTAGE_PROGRESS_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace rfstage {

/// The text of the bar after `elapsed` with `done` of `total` counted in `unit` ("points"):
/// "[#####               ]  25% 1000/4000 points, 3 s left". The time left is there once
/// something is done; the whole text stays within 79 columns (the bar narrows for it).
std::string ProgressLine(std::uint64_t done, std::uint64_t total, std::string_view unit,
                         std::chrono::steady_clock::duration elapsed);

/// Counts the points of a sweep and redraws a bar on a terminal now and then.
class Progress {
 public:
  /// A bar for `total` points onto `out`, drawn only when `enabled` (stderr is a terminal).
  Progress(std::uint64_t total, bool enabled, std::FILE* out = stderr);
  /// Ends the bar as End does.
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  /// Counts one point done; as cheap as a store.
  void Step() { done_.store(done_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
  /// Counts `n` points done, as Step does.
  void Add(std::uint64_t n) {
    done_.store(done_.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
  }
  /// Counts `n` points done, from any thread (several at once).
  void AddShared(std::uint64_t n) { done_.fetch_add(n, std::memory_order_relaxed); }
  /// Counts anew from nothing: `total` of `unit` (the rows written after a sort).
  void Restart(std::uint64_t total, std::string_view unit);
  /// Clears the bar from the terminal and keeps it off while the lock is held: for writing to
  /// the same terminal.
  std::unique_lock<std::mutex> Hide();
  /// With the lock of Hide held: whether the terminal's line is left open (a row written
  /// without its line end yet), when the bar must not be drawn.
  void SetLineOpen(bool open) { line_open_ = open; }
  /// Stops the clock and clears the bar if it was drawn; nothing is drawn after it.
  void End();

 private:
  void Run();
  void Draw();

  std::atomic<std::uint64_t> done_{0};
  std::uint64_t total_;
  std::string unit_ = "points";
  bool enabled_;
  std::FILE* out_;
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;  // the terminal, and everything below
  std::condition_variable wake_;
  bool ending_ = false;
  bool drawn_ = false;
  bool line_open_ = false;
  std::thread clock_;
};

/// Whether the stream is a terminal.
bool IsTerminal(std::FILE* stream);

}  // namespace rfstage

#endif  // RFSTAGE_PROGRESS_H_
