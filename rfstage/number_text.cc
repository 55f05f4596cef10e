#include "rfstage/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace rfstage {

namespace {

// The magnitude an exponent is held at: far beyond every single and every whole bound.
constexpr long long kExponentCap = 1'000'000'000;

// The parts of a plain decimal number.
struct Decimal {
  bool negative = false;      // a minus sign stands first
  std::string_view integer;   // the digits before the point
  std::string_view fraction;  // the digits after the point
  long long exponent = 0;     // the exponent, its magnitude held at kExponentCap
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes the sign at the start of `text` off it, when one stands there; true for a minus.
bool TakeSign(std::string_view* text) {
  if (text->empty() || (text->front() != '+' && text->front() != '-')) return false;
  const bool minus = text->front() == '-';
  text->remove_prefix(1);
  return minus;
}

// Takes the digits at the start of `text` off it.
std::string_view TakeDigits(std::string_view* text) {
  std::size_t n = 0;
  while (n < text->size() && IsDigit((*text)[n])) ++n;
  const std::string_view digits = text->substr(0, n);
  text->remove_prefix(n);
  return digits;
}

// The parts of a plain decimal number; nothing when the text is not one.
std::optional<Decimal> SplitDecimal(std::string_view text) {
  Decimal d;
  d.negative = TakeSign(&text);
  d.integer = TakeDigits(&text);
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    d.fraction = TakeDigits(&text);
  }
  if (d.integer.empty() && d.fraction.empty()) return std::nullopt;
  if (text.empty()) return d;
  if (text.front() != 'e' && text.front() != 'E') return std::nullopt;
  text.remove_prefix(1);
  const bool negative_exponent = TakeSign(&text);
  const std::string_view exponent = TakeDigits(&text);
  if (exponent.empty() || !text.empty()) return std::nullopt;
  for (const char c : exponent) d.exponent = std::min(kExponentCap, d.exponent * 10 + (c - '0'));
  if (negative_exponent) d.exponent = -d.exponent;
  return d;
}

}  // namespace

ParsedSingle ParseSingle(std::string_view text) {
  if (!SplitDecimal(text)) return {0.0f, NumberFault::kMalformed};
  if (text.front() == '+') text.remove_prefix(1);  // from_chars takes no plus sign
  float value = 0.0f;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) return {0.0f, NumberFault::kBeyondSingle};
  if (error != std::errc{} || end != text.data() + text.size()) {
    return {0.0f, NumberFault::kMalformed};
  }
  if (!std::isfinite(value)) return {0.0f, NumberFault::kBeyondSingle};
  return {value, NumberFault::kNone};
}

ParsedWhole ParseWholeDecimal(std::string_view text, long long bound) {
  const std::optional<Decimal> d = SplitDecimal(text);
  if (!d) return {0, WholeFault::kMalformed};
  // The number is 0.D times ten to the power `point`, D the digits in order.
  const long long count = static_cast<long long>(d->integer.size() + d->fraction.size());
  const auto digit = [&](long long i) {
    const auto at = static_cast<std::size_t>(i);
    return at < d->integer.size() ? d->integer[at] : d->fraction[at - d->integer.size()];
  };
  const long long point = static_cast<long long>(d->integer.size()) + d->exponent;
  long long first = 0;
  while (first < count && digit(first) == '0') ++first;
  if (first == count) return {0, WholeFault::kNone};
  long long last = count - 1;
  while (digit(last) == '0') --last;
  if (last >= point) return {0, WholeFault::kFraction};
  // Digit by digit from the first that is not zero; past the bound after 19 digits at most.
  const auto most = static_cast<unsigned long long>(bound);
  unsigned long long value = 0;
  for (long long i = first; i < point; ++i) {
    const auto next = static_cast<unsigned long long>(i < count ? digit(i) - '0' : 0);
    if (value > most / 10 || value * 10 + next > most) return {0, WholeFault::kBeyond};
    value = value * 10 + next;
  }
  const auto whole = static_cast<long long>(value);
  return {d->negative ? -whole : whole, WholeFault::kNone};
}

std::optional<long long> ParseWhole(std::string_view text, long long min, long long max) {
  // from_chars takes a minus sign only: a plus sign is taken off first, and one sign is all.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return {};
  }
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return {};
  if (value < min || value > max) return {};
  return value;
}

std::string SingleText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string_view NumberFaultText(NumberFault fault) {
  switch (fault) {
    case NumberFault::kNone: return "a number";
    case NumberFault::kMalformed: return "not a number";
    case NumberFault::kBeyondSingle: return "beyond the single-precision range";
  }
  return "not a number";
}

}  // namespace rfstage
