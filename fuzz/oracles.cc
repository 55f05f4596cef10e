#include "fuzz/oracles.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

using kit::LineEditing;
using kit::NumberEntry;
using kit::NumberVerdict;
using kit::TextEntry;

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipBlanks(std::string_view s, std::size_t at) {
  while (at < s.size() && Blank(s[at])) ++at;
  return at;
}

/// A decimal number as the entries read it: [sign] digits [. digits] [E|D [sign] digits].
struct Decimal {
  std::size_t length = 0;          ///< characters taken; 0 when there is no number
  bool dangling_exponent = false;  ///< an exponent letter without digits follows the number
  bool negative = false;
  std::string integer, fraction;  ///< the digits before and after the point
  bool exponent_negative = false;
  std::string exponent;  ///< the exponent's digits ("" when there is none)
};

Decimal ScanDecimal(std::string_view s) {
  Decimal d;
  std::size_t at = 0;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) d.negative = s[at++] == '-';
  for (; at < s.size() && Digit(s[at]); ++at) d.integer += s[at];
  if (at < s.size() && s[at] == '.') {
    for (++at; at < s.size() && Digit(s[at]); ++at) d.fraction += s[at];
  }
  if (d.integer.empty() && d.fraction.empty()) return Decimal{};
  d.length = at;
  const char letter = at < s.size() ? s[at] : '\0';
  if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return d;
  std::size_t e = at + 1;
  bool minus = false;
  if (e < s.size() && (s[e] == '+' || s[e] == '-')) minus = s[e++] == '-';
  std::string digits;
  for (; e < s.size() && Digit(s[e]); ++e) digits += s[e];
  if (digits.empty()) {
    d.dangling_exponent = true;
    return d;
  }
  d.exponent_negative = minus;
  d.exponent = digits;
  d.length = e;
  return d;
}

/// The decimal exponent of the first significant digit's place plus one (0.1 ≤ |x| / 10^m < 1),
/// saturated; only its sign matters.
long long Magnitude(const Decimal& d) {
  long long exponent = 0;
  for (char c : d.exponent) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
  if (d.exponent_negative) exponent = -exponent;
  const std::size_t lead = d.integer.find_first_not_of('0');
  if (lead != std::string::npos) return static_cast<long long>(d.integer.size() - lead) + exponent;
  const std::size_t first = d.fraction.find_first_not_of('0');
  return -static_cast<long long>(first) + exponent;
}

/// The entry's result for a scanned number: the nearest single, or Overflow.
NumberEntry Convert(const Decimal& d) {
  const std::string text = (d.negative ? "-" : "") + (d.integer.empty() ? "0" : d.integer) + "." +
                           d.fraction + "e" + (d.exponent_negative ? "-" : "") +
                           (d.exponent.empty() ? "0" : d.exponent);
  float value = 0.0f;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc()) return {NumberVerdict::Accepted, value};
  // Out of range: beyond the largest single, or below half the smallest (then a zero).
  if (Magnitude(d) > 0) return {NumberVerdict::Overflow, 0.0f};
  return {NumberVerdict::Accepted, d.negative ? -0.0f : 0.0f};
}

/// The digit value of c in `base`, or -1.
int DigitIn(char c, int base) {
  int v = -1;
  if (Digit(c)) v = c - '0';
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  return v < base ? v : -1;
}

/// An unsigned integer given by its bits (most significant first) rounded to a single,
/// halves to even; Overflow at 2^128 and beyond.
NumberEntry RoundBits(const std::vector<bool>& bits) {
  std::size_t first = 0;
  while (first < bits.size() && !bits[first]) ++first;
  const std::size_t length = bits.size() - first;
  if (length == 0) return {NumberVerdict::Accepted, 0.0f};
  std::uint64_t mantissa = 0;
  for (std::size_t i = 0; i < std::min<std::size_t>(length, 24); ++i)
    mantissa = mantissa * 2 + bits[first + i];
  int shift = length > 24 ? static_cast<int>(length - 24) : 0;
  if (length > 24) {
    const bool half = bits[first + 24];
    bool sticky = false;
    for (std::size_t i = first + 25; i < bits.size(); ++i) sticky = sticky || bits[i];
    if (half && (sticky || (mantissa & 1) != 0)) ++mantissa;
    if (mantissa == (1u << 24)) mantissa >>= 1, ++shift;
  }
  if (shift + 24 > 128) return {NumberVerdict::Overflow, 0.0f};
  return {NumberVerdict::Accepted, std::ldexp(static_cast<float>(mantissa), shift)};
}

/// An &H, &O, &Q or &B integer, or nothing when s does not start with one.
bool ScanPrefixed(std::string_view s, NumberEntry* entry) {
  if (s.size() < 2 || s[0] != '&') return false;
  const char kind = s[1];
  int base = 0, width = 0;
  if (kind == 'H' || kind == 'h') base = 16, width = 4;
  if (kind == 'O' || kind == 'o' || kind == 'Q' || kind == 'q') base = 8, width = 3;
  if (kind == 'B' || kind == 'b') base = 2, width = 1;
  if (base == 0) return false;
  std::vector<bool> bits;
  for (std::size_t at = 2; at < s.size() && DigitIn(s[at], base) >= 0; ++at) {
    const int v = DigitIn(s[at], base);
    for (int b = width - 1; b >= 0; --b) bits.push_back(((v >> b) & 1) != 0);
  }
  *entry = RoundBits(bits);
  return true;
}

}  // namespace

NumberEntry ExpectedMicrowaveNumber(std::string_view line) {
  const std::size_t start = SkipBlanks(line, 0);
  if (start == line.size()) return {NumberVerdict::Accepted, 0.0f};
  const Decimal d = ScanDecimal(line.substr(start));
  if (d.length == 0 || d.dangling_exponent) return {NumberVerdict::Refused, 0.0f};
  if (SkipBlanks(line, start + d.length) != line.size()) return {NumberVerdict::Refused, 0.0f};
  return Convert(d);
}

NumberEntry ExpectedHighFrequencyNumber(std::string_view line) {
  const std::string_view item = line.substr(SkipBlanks(line, 0));
  NumberEntry entry;
  if (ScanPrefixed(item, &entry)) return entry;
  const Decimal d = ScanDecimal(item);
  if (d.length == 0) return {NumberVerdict::Accepted, 0.0f};
  return Convert(d);
}

TextEntry ExpectedMicrowaveText(std::string_view line) {
  const std::size_t start = SkipBlanks(line, 0);
  const std::string_view rest = line.substr(start);
  if (!rest.empty() && rest[0] == '"') {
    const std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return {true, std::string(rest.substr(1))};
    if (SkipBlanks(rest, close + 1) != rest.size()) return {false, ""};
    return {true, std::string(rest.substr(1, close - 1))};
  }
  if (rest.find(',') != std::string_view::npos) return {false, ""};
  std::size_t end = rest.size();
  while (end > 0 && Blank(rest[end - 1])) --end;
  return {true, std::string(rest.substr(0, end))};
}

TextEntry ExpectedHighFrequencyText(std::string_view line) {
  const std::string_view rest = line.substr(SkipBlanks(line, 0));
  if (!rest.empty() && rest[0] == '"') {
    const std::size_t close = rest.find('"', 1);
    return {true, std::string(rest.substr(
                      1, close == std::string_view::npos ? std::string_view::npos : close - 1))};
  }
  std::size_t end = std::min(rest.find(','), rest.size());
  while (end > 0 && Blank(rest[end - 1])) --end;
  return {true, std::string(rest.substr(0, end))};
}

std::string ExpectedEditedLine(std::string_view bytes, LineEditing editing, std::size_t max_chars) {
  enum class State { Keys, AfterEscape, InSequence, AfterSs3 };
  State state = State::Keys;
  std::string line;
  // The editor takes the printable ASCII codes; the plain line all but control codes (a tab stays).
  auto typed = [&](unsigned char c) {
    return editing == LineEditing::Editor ? c >= 32 && c <= 126 : c >= 32 || c == '\t';
  };
  auto key = [&](unsigned char c) {
    if (c == 0x08 || c == 0x7F) {
      if (!line.empty()) line.pop_back();
    } else if (editing == LineEditing::Editor && c == 0x1B) {
      state = State::AfterEscape;
    } else if (typed(c) && line.size() < max_chars) {
      line.push_back(static_cast<char>(c));
    }
  };
  for (unsigned char c : bytes) {
    switch (state) {
      case State::Keys: key(c); break;
      case State::AfterEscape:
        state = State::Keys;
        if (c == '[')
          state = State::InSequence;
        else if (c == 'O')
          state = State::AfterSs3;
        else
          line.clear(), key(c);  // Esc alone clears; the next byte is a key of its own
        break;
      case State::InSequence:
        if (c >= 0x20 && c <= 0x3F) break;               // parameters and intermediates
        if (c == 'D' && !line.empty()) line.pop_back();  // Left arrow
        state = State::Keys;
        break;
      case State::AfterSs3: state = State::Keys; break;
    }
  }
  if (state == State::AfterEscape) line.clear();
  return line;
}

bool SameEntry(const NumberEntry& a, const NumberEntry& b) {
  if (a.verdict != b.verdict) return false;
  return a.verdict != NumberVerdict::Accepted ||
         std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
}

std::string Describe(const NumberEntry& entry) {
  if (entry.verdict == NumberVerdict::Refused) return "Refused";
  if (entry.verdict == NumberVerdict::Overflow) return "Overflow";
  char text[64];
  std::snprintf(text, sizeof text, "Accepted 0x%08X (%.9g)",
                std::bit_cast<std::uint32_t>(entry.value), static_cast<double>(entry.value));
  return text;
}
