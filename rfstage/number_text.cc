#include "rfstage/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace rfstage {

ParsedSingle ParseSingle(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return {0.0f, NumberFault::kMalformed};
  // from_chars also takes "inf", "nan" and hexadecimal-free forms only; refuse the first two.
  for (char c : text) {
    const bool allowed =
        (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+';
    if (!allowed) return {0.0f, NumberFault::kMalformed};
  }
  float value = 0.0f;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (end != text.data() + text.size()) return {0.0f, NumberFault::kMalformed};
  if (error == std::errc::result_out_of_range) return {0.0f, NumberFault::kBeyondSingle};
  if (error != std::errc{}) return {0.0f, NumberFault::kMalformed};
  if (!std::isfinite(value)) return {0.0f, NumberFault::kBeyondSingle};
  return {value, NumberFault::kNone};
}

std::optional<long long> ParseWhole(std::string_view text, long long min, long long max) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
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
