/*
 * Formats a progress line and keeps it current on a stream from a background thread. The counting
 * calls touch just an atomic, while the clock thread wakes by time, reads the count and rewrites
 * the same terminal line. One mutex covers both the drawing and the state it reads, so a caller
 * holding the lock from Hide can write to the terminal without a bar landing in its text. End must
 * release that mutex before it joins the thread.
 */
#include "rfstage/progress.h"

#include <unistd.h>

#include <new>
#include <system_error>

namespace rfstage {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kWidest = 79;  // columns of the text, so that it never wraps at 80
constexpr std::size_t kBar = 20;     // columns of the bar itself, when there is room

// "42 s", "3 min 5 s", "2 h 13 min", "41 d 7 h".
std::string Duration(std::uint64_t seconds) {
  const auto part = [](std::uint64_t n, const char* unit) { return std::to_string(n) + unit; };
  if (seconds < 60) return part(seconds, " s");
  if (seconds < 3600) return part(seconds / 60, " min ") + part(seconds % 60, " s");
  if (seconds < 86400) return part(seconds / 3600, " h ") + part(seconds / 60 % 60, " min");
  return part(seconds / 86400, " d ") + part(seconds / 3600 % 24, " h");
}

}  // namespace

std::string ProgressLine(std::uint64_t done, std::uint64_t total, std::string_view unit,
                         Clock::duration elapsed) {
  const long double share =
      total == 0 ? 1.0L : static_cast<long double>(done) / static_cast<long double>(total);
  // Cut, not rounded, so 100% waits for the last point: 3999 of 4000 shows 99%.
  const int percent = static_cast<int>(share * 100);
  std::string text = (percent < 10    ? "  "
                      : percent < 100 ? " "
                                      : "") +
                     std::to_string(percent) + "% " + std::to_string(done) + "/" +
                     std::to_string(total) + " " + std::string(unit);
  // The first test avoids a division by zero, the second keeps the unsigned total - done from
  // wrapping. With 1000 of 4000 done in 1 s, 1 * 3000 / 1000 gives 3 s left.
  if (done > 0 && done <= total) {
    const long double seconds = std::chrono::duration<long double>(elapsed).count();
    const long double left =
        seconds * static_cast<long double>(total - done) / static_cast<long double>(done);
    text += ", " + Duration(static_cast<std::uint64_t>(left + 0.5L)) + " left";
  }
  // The 3 is for the two brackets and the space after them. A text of 31 columns leaves 45, capped
  // to 20; a text of 76 or more goes out without a bar.
  const std::size_t room = text.size() + 3 < kWidest ? kWidest - text.size() - 3 : 0;
  const std::size_t width = room < kBar ? room : kBar;
  if (width == 0) return text;
  const auto filled = static_cast<std::size_t>(share * static_cast<long double>(width));
  return "[" + std::string(filled, '#') + std::string(width - filled, ' ') + "] " + text;
}

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

Progress::Progress(std::uint64_t total, bool enabled, std::FILE* out)
    : total_(total), enabled_(enabled), out_(out), start_(Clock::now()) {
  if (!enabled_) return;
  try {
    clock_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    enabled_ = false;  // no thread to spare: no bar
  }
}

Progress::~Progress() { End(); }

void Progress::Restart(std::uint64_t total, std::string_view unit) {
  std::lock_guard lock(mutex_);
  total_ = total;
  unit_ = unit;
  start_ = Clock::now();
  done_.store(0, std::memory_order_relaxed);
}

std::unique_lock<std::mutex> Progress::Hide() {
  std::unique_lock lock(mutex_);
  if (drawn_) {
    std::fputs("\r\033[K", out_);
    std::fflush(out_);
    drawn_ = false;
  }
  return lock;
}

void Progress::End() {
  {
    // Set under the mutex so that the clock cannot miss the wake-up between testing ending_ and
    // going to sleep.
    std::lock_guard lock(mutex_);
    if (ending_) return;
    ending_ = true;
  }
  wake_.notify_all();
  if (clock_.joinable()) clock_.join();
  Hide();
}

// The clock: the first bar after a second, then a new one every tenth of a second.
void Progress::Run() {
  using namespace std::chrono_literals;
  std::unique_lock lock(mutex_);
  Clock::time_point next = start_ + 1s;
  while (!ending_) {
    // The wait gives up the mutex while it sleeps and holds it again on return, so Draw runs
    // locked.
    if (wake_.wait_until(lock, next, [this] { return ending_; })) return;
    if (!line_open_) Draw();
    next = Clock::now() + 100ms;
  }
}

void Progress::Draw() {
  try {
    const std::string line =
        "\r" +
        ProgressLine(done_.load(std::memory_order_relaxed), total_, unit_, Clock::now() - start_) +
        "\033[K";
    std::fputs(line.c_str(), out_);
    std::fflush(out_);
    drawn_ = true;
  } catch (const std::bad_alloc&) {
    // no memory for the text: no bar this time
  }
}

}  // namespace rfstage
