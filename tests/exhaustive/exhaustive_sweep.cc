// Checks the kit's number displays against the reference for all 2^32 bit patterns (the
// infinities and NaNs skipped) on every core, and prints the time taken and the mismatches.
//   exhaustive_sweep [threads] [first_pattern last_pattern]   (patterns in hex)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/exhaustive/display_check.h"

int main(int argc, char** argv) {
  // hardware_concurrency() may return 0 when the core count is unknown, so the default is raised
  // to at least one thread.
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1]))
                                    : std::max(1u, std::thread::hardware_concurrency());
  // A range needs both patterns: with only one given, argc is 3 and the whole range runs.
  const std::uint64_t first = argc > 3 ? std::stoull(argv[2], nullptr, 16) : 0;
  const std::uint64_t last = argc > 3 ? std::stoull(argv[3], nullptr, 16) : 0xFFFFFFFFull;
  // Both ends are included. The full range gives 0xFFFFFFFF - 0 + 1 = 4294967296, which would wrap
  // to 0 in 32 bits.
  const std::uint64_t count = last - first + 1;
  const auto start = std::chrono::steady_clock::now();
  std::atomic<std::uint64_t> done{0};
  std::atomic<bool> finished{false};
  std::thread progress([&] {  // a line on stderr every minute
    for (int second = 1; !finished; ++second) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      if (second % 60 == 0) {
        std::fprintf(
            stderr, "%.1f%% after %d s\n",
            100.0 * static_cast<double>(std::min(done.load(), count)) / static_cast<double>(count),
            second);
      }
    }
  });
  // The index starts at 0 and the lambda adds first: with first 3F800000, index 2 stands for
  // pattern 3F800002.
  const Tally tally = CheckPatterns(
      count, [&](std::uint64_t i) { return static_cast<std::uint32_t>(first + i); }, threads, 50,
      &done);
  // The flag must be set before the join, or the progress loop would never end. The loop looks at
  // it about once a second, so the join can take that long, and the printed time includes the
  // wait.
  finished = true;
  progress.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("patterns %08llX..%08llX: %llu checked (4 displays each) on %u threads in %.1f s\n",
              static_cast<unsigned long long>(first), static_cast<unsigned long long>(last),
              static_cast<unsigned long long>(tally.checked), threads, seconds);
  std::printf("mismatches: %llu\n", static_cast<unsigned long long>(tally.mismatches));
  std::printf(
      "open points met: %llu HF exponent forms of one digit, %llu negatives shown 0.0 by ##.#\n",
      static_cast<unsigned long long>(tally.hf_one_digit),
      static_cast<unsigned long long>(tally.minus_to_zero));
  for (const Mismatch& m : tally.first) std::printf("  %s\n", Describe(m).c_str());
  // Only mismatches set the exit status; the open points are just reported.
  return tally.mismatches == 0 ? 0 : 1;
}
