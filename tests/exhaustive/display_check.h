// Every number display of the kit compared with the reference, for one bit pattern or for
// many patterns on several threads.
#ifndef TESTS_EXHAUSTIVE_DISPLAY_CHECK_H_
#define TESTS_EXHAUSTIVE_DISPLAY_CHECK_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// One display of one pattern where the kit and the reference differ.
struct Mismatch {
  std::uint32_t bits = 0;  ///< the single's bit pattern
  std::string display;     ///< which display: "Microwave", "HighFrequency", "##.#", "##.#^^^^"
  std::string kit;         ///< what the kit shows
  std::string reference;   ///< what the rules give
};

/// The outcome of checking many patterns.
struct Tally {
  std::uint64_t checked = 0;        ///< patterns checked (each on every display)
  std::uint64_t mismatches = 0;     ///< displays that differ, over all patterns
  std::uint64_t hf_one_digit = 0;   ///< HF exponent forms with a single significant digit
  std::uint64_t minus_to_zero = 0;  ///< negative numbers that "##.#" rounds to 0.0
  std::vector<Mismatch> first;      ///< the first mismatches found (a few per thread)
};

/// Points of a pattern's displays where the rules leave the form open.
struct OpenPoints {
  bool hf_one_digit = false;   ///< the HF exponent form has a single significant digit
  bool minus_to_zero = false;  ///< a negative number that "##.#" rounds to 0.0
};

/// Compares the four displays of one finite pattern; appends what differs.
OpenPoints CheckPattern(std::uint32_t bits, std::vector<Mismatch>* mismatches);

/// Checks pattern(i) for every i below count on `threads` threads, keeping up to `keep`
/// mismatches. Patterns that are infinities or NaNs are skipped (not counted). `done`, when
/// given, counts the patterns handed out so far (for a progress report).
Tally CheckPatterns(std::uint64_t count, const std::function<std::uint32_t(std::uint64_t)>& pattern,
                    unsigned threads, std::size_t keep, std::atomic<std::uint64_t>* done = nullptr);

/// "0x3F800000 (1): Microwave kit [ 1 ] reference [ 1. ]" for a report.
std::string Describe(const Mismatch& m);

#endif  // TESTS_EXHAUSTIVE_DISPLAY_CHECK_H_
