// The values of one input given on the command line, and the grid of several inputs.
//
// A value is one number "a", a range "a:b:n" of n points with both ends, a range
// "a:b:n:log" of n points evenly spaced on a logarithmic scale, or a list "a,b,c". The values
// are computed when they are asked for, so a range of ten million points takes no memory.
#ifndef RFSTAGE_SWEEP_H_
#define RFSTAGE_SWEEP_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/quantity.h"

namespace rfstage {

/// The most points a range or a list may have.
inline constexpr std::size_t kMostPoints = 10'000'000;

/// How the values of an input are laid out.
enum class Spacing {
  kList,         ///< the values as listed (one value is a list of one)
  kLinear,       ///< a:b:n
  kLogarithmic,  ///< a:b:n:log
};

/// The values an input takes.
class Values {
 public:
  /// One value.
  explicit Values(float value);
  /// A list of values, in the order given (at least one).
  explicit Values(std::vector<float> list);
  /// n points from a to b; the ends are a and b exactly.
  Values(float a, float b, std::size_t n, Spacing spacing);

  /// Number of values.
  std::size_t size() const { return count_; }
  /// Value i (0 <= i < size()), rounded to single from the range's formula.
  float at(std::size_t i) const;
  /// How the values are laid out.
  Spacing spacing() const { return spacing_; }

 private:
  Spacing spacing_ = Spacing::kList;
  std::vector<float> list_;
  float a_ = 0.0f;
  float b_ = 0.0f;
  std::size_t count_ = 1;
};

/// Which numbers an input takes.
enum class Numbers {
  kReal,   ///< any number within the single range
  kWhole,  ///< whole numbers of a magnitude up to kLargestWhole
};

/// The largest magnitude of a whole-number input: up to it a single holds every whole number,
/// so the number taken is the number typed.
inline constexpr long long kLargestWhole = 16'777'216;

/// The values of a text, or the reason it is not one; `reason` is empty when it is.
struct ParsedValues {
  std::vector<Values> values;  ///< one entry when the text is good
  std::string reason;          ///< why the text was refused ("n must be 1 to 10000000")
};

/// Reads "a", "a:b:n", "a:b:n:log" or "a,b,c", each number a plain decimal (number_text.h)
/// that may end in an SI prefix and `unit` (unit_text.h); a logarithmic range needs a and b
/// of one sign and neither zero. For kWhole every number typed is a whole number within
/// kLargestWhole, and so is every point of a range.
ParsedValues ParseValues(std::string_view text, Numbers numbers = Numbers::kReal,
                         kit::Unit unit = kit::Unit::kNone);

/// The points of a grid of inputs: every combination, the last input varying fastest.
class Grid {
 public:
  /// A grid over inputs with these numbers of values (each at least 1).
  explicit Grid(std::vector<std::size_t> sizes);
  /// Number of points (the product of the sizes).
  std::uint64_t size() const { return total_; }
  /// The index of each input at point k (0 <= k < size()).
  void IndexOf(std::uint64_t k, std::vector<std::size_t>* index) const;
  /// Moves `index` to the next point; false after the last one.
  bool Next(std::vector<std::size_t>* index) const;

 private:
  std::vector<std::size_t> sizes_;
  std::uint64_t total_ = 1;
};

}  // namespace rfstage

#endif  // RFSTAGE_SWEEP_H_
