/*
 * Turns the text of one input into a Values object and walks the combinations of several inputs.
 * ParseValues sends text with a colon to ParseRange and everything else to ParseList; both read
 * their numbers through ReadNumber and pass back either one Values or a reason. A range stores
 * just its ends, count and spacing, and at() works out a point on request. Grid deals in indices
 * alone, so its caller pairs them with the inputs' values.
 */
#include "rfstage/sweep.h"

#include <cmath>
#include <limits>
#include <utility>

#include "rfstage/number_text.h"
#include "rfstage/unit_text.h"

namespace rfstage {

// The list holds one number, which agrees with count_'s default of 1.
Values::Values(float value) : list_{value} {}

Values::Values(std::vector<float> list) : list_(std::move(list)), count_(list_.size()) {}

Values::Values(float a, float b, std::size_t n, Spacing spacing)
    : spacing_(spacing), a_(a), b_(b), count_(n) {}

// The ends are returned as stored, so rounding in the formula cannot move them. The test for i ==
// 0 also keeps a range of one point from dividing by count_ - 1 = 0.
float Values::at(std::size_t i) const {
  if (spacing_ == Spacing::kList) return list_[i];
  if (i == 0) return a_;
  if (i + 1 == count_) return b_;
  const long double t = static_cast<long double>(i) / static_cast<long double>(count_ - 1);
  const long double a = a_;
  const long double b = b_;
  if (spacing_ == Spacing::kLinear) return static_cast<float>(a + (b - a) * t);
  // The ratio b / a must be positive, which ParseRange ensures by refusing ends of mixed sign or
  // zero. For 1:100:3:log point 1 has t = 0.5 and gives 1 * 100^0.5 = 10; two negative ends work
  // too, as the sign comes from a.
  return static_cast<float>(a * std::pow(b / a, t));
}

namespace {

// Empty parts are kept: "1,,2" gives three, the middle one empty, and a text without the separator
// gives itself as the one part. The parts are views into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// How the numbers of a value are read.
struct Reading {
  Numbers numbers;
  kit::Unit unit;
};

// Reads one number typed in a value into *value; the reason when it is not one.
std::string ReadNumber(std::string_view typed, Reading reading, float* value) {
  // The prefix and unit come off first, so the number parsers below see the decimal alone, while
  // the messages quote the whole text as typed.
  const UnitReading plain = TakeUnit(typed, reading.unit);
  if (!plain.reason.empty()) return Quoted(typed) + " " + plain.reason;
  const std::string_view text = plain.decimal;
  if (reading.numbers == Numbers::kReal) {
    const ParsedSingle number = ParseSingle(text);
    if (number.fault != NumberFault::kNone) {
      return Quoted(typed) + " is " + std::string(NumberFaultText(number.fault));
    }
    *value = number.value;
    return {};
  }
  const ParsedWhole whole = ParseWholeDecimal(text, kLargestWhole);
  switch (whole.fault) {
    case WholeFault::kNone: break;
    case WholeFault::kMalformed: return Quoted(typed) + " is not a number";
    case WholeFault::kFraction: return Quoted(typed) + " is not a whole number";
    case WholeFault::kBeyond:
      return Quoted(typed) + " is not a whole number from -" + std::to_string(kLargestWhole) +
             " to " + std::to_string(kLargestWhole);
  }
  *value = static_cast<float>(whole.value);  // exact: |value| <= 2^24
  return {};
}

ParsedValues ParseList(std::string_view text, Reading reading) {
  const auto parts = Split(text, ',');
  if (parts.size() > kMostPoints) return {{}, "a list may have at most 10000000 values"};
  std::vector<float> list(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string reason = ReadNumber(parts[i], reading, &list[i]);
    if (!reason.empty()) return {{}, std::move(reason)};
  }
  return {{Values(std::move(list))}, {}};
}

// The first point inside a range that is not a whole number, as a reason; empty when none.
std::string FractionInside(const Values& range) {
  // Both ends are skipped because ReadNumber has already held them to whole numbers. For 1:4:3 the
  // middle point is 2.5 and is refused as point 2.
  for (std::size_t i = 1; i + 1 < range.size(); ++i) {
    const float point = range.at(i);
    if (point != std::floor(point)) {
      return "point " + std::to_string(i + 1) + " of the range, " + SingleText(point) +
             ", is not a whole number";
    }
  }
  return {};
}

ParsedValues ParseRange(std::string_view text, Reading reading) {
  const auto parts = Split(text, ':');
  if (parts.size() != 3 && parts.size() != 4) return {{}, "a range is a:b:n or a:b:n:log"};
  if (parts.size() == 4 && parts[3] != "log") {
    return {{}, "the fourth part of a range can only be \"log\", not " + Quoted(parts[3])};
  }
  float a = 0.0f;
  float b = 0.0f;
  std::string reason = ReadNumber(parts[0], reading, &a);
  if (reason.empty()) reason = ReadNumber(parts[1], reading, &b);
  if (!reason.empty()) return {{}, std::move(reason)};
  // Parsing over the full long long range lets a count such as 0 or -5 reach the next check, whose
  // message names the permitted range.
  const auto n = ParseWhole(parts[2], std::numeric_limits<long long>::min(),
                            std::numeric_limits<long long>::max());
  if (!n) return {{}, "the number of points " + Quoted(parts[2]) + " is not a whole number"};
  if (*n < 1 || *n > static_cast<long long>(kMostPoints)) {
    return {{}, "the number of points must be 1 to 10000000, not " + std::to_string(*n)};
  }
  const Spacing spacing = parts.size() == 4 ? Spacing::kLogarithmic : Spacing::kLinear;
  if (spacing == Spacing::kLogarithmic && (a == 0.0f || b == 0.0f || (a < 0.0f) != (b < 0.0f))) {
    return {{}, "a logarithmic range needs two ends of one sign, neither zero"};
  }
  // With one point at() returns a and would silently drop a different b.
  if (*n == 1 && a != b)
    return {{}, "a range of one point needs a = b; give a single value instead"};
  const Values range(a, b, static_cast<std::size_t>(*n), spacing);
  if (reading.numbers == Numbers::kWhole) reason = FractionInside(range);
  if (!reason.empty()) return {{}, std::move(reason)};
  return {{range}, {}};
}

}  // namespace

ParsedValues ParseValues(std::string_view text, Numbers numbers, kit::Unit unit) {
  if (text.empty()) return {{}, "no value given"};
  const bool is_list = text.find(',') != std::string_view::npos;
  const bool is_range = text.find(':') != std::string_view::npos;
  if (is_list && is_range) return {{}, "a list of ranges is not a value; give a list or a range"};
  if (is_range) return ParseRange(text, {numbers, unit});
  // One value is a list of one.
  return ParseList(text, {numbers, unit});
}

// The product is tested by division before multiplying, so it cannot wrap; once at the maximum it
// stays there for further sizes of 1 or more.
Grid::Grid(std::vector<std::size_t> sizes) : sizes_(std::move(sizes)) {
  for (std::size_t n : sizes_) {
    // Saturates rather than wraps: such a grid is refused by its caller.
    total_ = (n != 0 && total_ > std::numeric_limits<std::uint64_t>::max() / n)
                 ? std::numeric_limits<std::uint64_t>::max()
                 : total_ * n;
  }
}

// Reads k as a number whose digits have the sizes as bases, the last input being the lowest digit.
// With sizes {2, 3}, k = 4 gives 4 % 3 = 1 for the last input and, with k now 1, 1 for the first.
void Grid::IndexOf(std::uint64_t k, std::vector<std::size_t>* index) const {
  index->assign(sizes_.size(), 0);
  for (std::size_t i = sizes_.size(); i-- > 0;) {
    (*index)[i] = static_cast<std::size_t>(k % sizes_[i]);
    k /= sizes_[i];
  }
}

// Counts up like an odometer: with sizes {2, 3}, {0, 2} becomes {1, 0}. After the last point the
// index is back at all zeros when false is returned.
bool Grid::Next(std::vector<std::size_t>* index) const {
  for (std::size_t i = sizes_.size(); i-- > 0;) {
    if (++(*index)[i] < sizes_[i]) return true;
    (*index)[i] = 0;
  }
  return false;
}

}  // namespace rfstage
