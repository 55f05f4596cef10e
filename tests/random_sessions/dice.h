// The seeded source of every random choice of a session: the same seed gives the same
// session on every machine (std::mt19937_64 is fully specified; the helpers below use only
// its raw output, never the library's distributions, whose results may differ).
#ifndef TESTS_RANDOM_SESSIONS_DICE_H_
#define TESTS_RANDOM_SESSIONS_DICE_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

/// Seeded random choices.
class Dice {
 public:
  /// Dice whose throws are fixed by `seed`.
  explicit Dice(std::uint64_t seed) : engine_(seed) {}

  /// A raw 64-bit throw.
  std::uint64_t Raw() { return engine_(); }
  /// A whole number from 0 to n - 1 (n > 0).
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
  /// A whole number from `low` to `high`, both included.
  long Between(long low, long high) {
    return low + static_cast<long>(Below(static_cast<std::size_t>(high - low + 1)));
  }
  /// True with probability `p`.
  bool Chance(double p) { return Unit() < p; }
  /// A number in [0, 1).
  double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  /// One of the items.
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[Below(items.size())];
  }
  /// One of the texts.
  std::string Pick(std::initializer_list<const char*> texts) {
    return *(texts.begin() + Below(texts.size()));
  }
  /// An index chosen with the given weights.
  std::size_t Weighted(std::initializer_list<double> weights);

 private:
  std::mt19937_64 engine_;
};

inline std::size_t Dice::Weighted(std::initializer_list<double> weights) {
  double total = 0;
  for (double w : weights) total += w;
  double throw_at = Unit() * total;
  std::size_t index = 0;
  for (double w : weights) {
    if (throw_at < w) return index;
    throw_at -= w;
    ++index;
  }
  return weights.size() - 1;
}

/// Mixes a number into a well-spread 64-bit seed (SplitMix64).
inline std::uint64_t MixSeed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

#endif  // TESTS_RANDOM_SESSIONS_DICE_H_
