#include "tests/exhaustive/reference_displays.h"

#include <cstdlib>
#include <string>

#include "tests/exhaustive/exact_expansion.h"

namespace {

/// How a value exactly halfway between two roundings goes.
enum class Halves { AwayFromZero, ToEven };

/// A decimal value: the integer DIGITS × 10^scale (no trailing zeros; "" for zero).
struct Scaled {
  std::string digits;
  int scale = 0;
};

/// The expansion x rounded so that `kept` leading digits remain (kept may be 0 or less:
/// then the value is below the last kept place and becomes 0 or one unit of that place).
Scaled RoundKeeping(const Expansion& x, int kept, Halves halves) {
  const int n = static_cast<int>(x.digits.size());
  const int last_place = x.point - kept;  // the kept digits are worth units of 10^last_place
  if (kept >= n) return {x.digits, x.point - n};
  std::string head = kept > 0 ? x.digits.substr(0, static_cast<std::size_t>(kept)) : "";
  // The dropped part compared with half a unit of the last kept place.
  const char first_dropped = kept >= 0 ? x.digits[static_cast<std::size_t>(kept)] : '0';
  const bool more_after = kept >= 0 && kept + 1 < n;
  bool up = first_dropped > '5' || (first_dropped == '5' && more_after);
  if (first_dropped == '5' && !more_after) {
    const bool odd = !head.empty() && (head.back() - '0') % 2 == 1;
    up = halves == Halves::AwayFromZero || odd;
  }
  if (up) {
    int i = static_cast<int>(head.size()) - 1;
    while (i >= 0 && head[static_cast<std::size_t>(i)] == '9')
      head[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      head.insert(head.begin(), '1');
    } else {
      ++head[static_cast<std::size_t>(i)];
    }
  }
  int scale = last_place;
  while (!head.empty() && head.back() == '0') head.pop_back(), ++scale;
  if (head.empty()) scale = 0;
  return {head, scale};
}

std::string Zeros(int count) {
  return std::string(static_cast<std::size_t>(count > 0 ? count : 0), '0');
}

/// Digits × 10^scale in positional notation without a zero before the point.
std::string Positional(const Scaled& v) {
  const int n = static_cast<int>(v.digits.size());
  if (v.scale >= 0) return v.digits + Zeros(v.scale);
  const int before = n + v.scale;  // digits standing before the point
  if (before <= 0) return "." + Zeros(-before) + v.digits;
  return v.digits.substr(0, static_cast<std::size_t>(before)) + "." +
         v.digits.substr(static_cast<std::size_t>(before));
}

/// "E", the exponent's sign and at least `width` digits.
std::string ExponentPart(int exponent, int width) {
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < width)
    digits = Zeros(width - static_cast<int>(digits.size())) + digits;
  return std::string("E") + (exponent < 0 ? "-" : "+") + digits;
}

/// d1.d2d3...E±xx; the point only when there is more than one digit.
std::string Scientific(const Scaled& v, int exponent_width) {
  const int n = static_cast<int>(v.digits.size());
  std::string text(1, v.digits[0]);
  if (n > 1) text += "." + v.digits.substr(1);
  return text + ExponentPart(v.scale + n - 1, exponent_width);
}

std::string SignOf(const Expansion& x) { return x.negative && !x.digits.empty() ? "-" : " "; }

/// The exponent form of a picture field with one digit before and one after the point.
std::string ExponentFieldOf(const Expansion& x) {
  if (x.digits.empty()) return " 0.0E+00";
  const Scaled r = RoundKeeping(x, 2, Halves::AwayFromZero);
  const std::string two = (r.digits + "00").substr(0, 2);
  const int exponent = r.scale + static_cast<int>(r.digits.size()) - 1;
  return SignOf(x) + two.substr(0, 1) + "." + two.substr(1) + ExponentPart(exponent, 2);
}

/// The plain decimal text of a scaled value with its sign, for a number reader.
std::string DecimalText(bool negative, const Scaled& v) {
  if (v.digits.empty()) return "0";
  return (negative ? "-" : "") + v.digits + "E" + std::to_string(v.scale);
}

}  // namespace

std::string ReferenceMicrowave(std::uint32_t bits) {
  const Expansion x = ExpandExactly(bits);
  if (x.digits.empty()) return " 0 ";
  const Scaled r = RoundKeeping(x, 7, Halves::AwayFromZero);
  const int n = static_cast<int>(r.digits.size());
  const int e = r.scale;
  const bool fixed = e + n <= 7 && e >= -7;
  return SignOf(x) + (fixed ? Positional(r) : Scientific(r, 2)) + " ";
}

std::string ReferenceHighFrequency(std::uint32_t bits) {
  const Expansion x = ExpandExactly(bits);
  if (x.digits.empty()) return " 0 ";
  const int n = static_cast<int>(x.digits.size());
  // 0.DIGITS × 10^point lies in [10^(point-1), 10^point).
  const bool whole = x.point >= n;
  const bool below_1e16 = x.point <= 16;
  if (whole && below_1e16) return SignOf(x) + x.digits + Zeros(x.point - n) + " ";
  const Scaled r = RoundKeeping(x, 16, Halves::ToEven);
  const bool plain = x.point >= 0 && below_1e16;  // at least 0.1 and below 10^16
  return SignOf(x) + (plain ? Positional(r) : Scientific(r, 3)) + " ";
}

std::string ReferenceFixedField(std::uint32_t bits) {
  const Expansion x = ExpandExactly(bits);
  const Scaled r = RoundKeeping(x, x.point + 1, Halves::AwayFromZero);  // one decimal
  const bool minus = x.negative && !r.digits.empty();
  // The rounded value as a count of tenths: its last digit is the one after the point.
  std::string tenths = r.digits.empty() ? "0" : r.digits + Zeros(r.scale + 1);
  std::string whole = tenths.substr(0, tenths.size() - 1);
  if (whole.empty()) whole = "0";  // a position before the point is always free here
  const std::string text = (minus ? "-" : "") + whole + "." + tenths.back();
  const int extra = (minus ? 1 : 0) + static_cast<int>(whole.size()) - 2;
  if (extra <= 0) return std::string(static_cast<std::size_t>(4 - text.size()), ' ') + text;
  if (extra <= 4) return "%" + text;
  return "%" + ExponentFieldOf(x);
}

std::string ReferenceExponentField(std::uint32_t bits) {
  return ExponentFieldOf(ExpandExactly(bits));
}

std::string RoundedDecimalText(std::uint32_t bits, int significant) {
  const Expansion x = ExpandExactly(bits);
  return DecimalText(x.negative, RoundKeeping(x, significant, Halves::AwayFromZero));
}

std::string RoundedToDecimalsText(std::uint32_t bits, int decimals) {
  const Expansion x = ExpandExactly(bits);
  return DecimalText(x.negative, RoundKeeping(x, x.point + decimals, Halves::AwayFromZero));
}
