#include "console/entry.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kit {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at;
}

std::size_t SkipDigits(std::string_view line, std::size_t at) {
  while (at < line.size() && IsDigit(line[at])) ++at;
  return at;
}

/// The length of the decimal number at the start of `text` ([sign] digits [. digits]
/// [E|D [sign] digits]); 0 when there is none. `exponent_complete` is false when an exponent
/// letter is not followed by digits (the number then ends before the letter).
std::size_t DecimalLength(std::string_view text, bool* exponent_complete) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t integer_end = SkipDigits(text, at);
  std::size_t end = integer_end;
  bool digits = integer_end > at;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fraction_end = SkipDigits(text, end + 1);
    digits = digits || fraction_end > end + 1;
    end = fraction_end;
  }
  if (!digits) return 0;
  *exponent_complete = true;
  if (end < text.size() &&
      (text[end] == 'E' || text[end] == 'e' || text[end] == 'D' || text[end] == 'd')) {
    std::size_t at_exp = end + 1;
    if (at_exp < text.size() && (text[at_exp] == '+' || text[at_exp] == '-')) ++at_exp;
    const std::size_t exp_end = SkipDigits(text, at_exp);
    if (exp_end == at_exp) {
      *exponent_complete = false;
      return end;
    }
    end = exp_end;
  }
  return end;
}

/// Converts a checked decimal number to the nearest single.
NumberEntry ConvertDecimal(std::string_view number) {
  std::string text(number);
  for (char& c : text) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  errno = 0;
  const float value = std::strtof(text.c_str(), nullptr);
  if (std::isinf(value)) return {NumberVerdict::Overflow, 0.0f};
  return {NumberVerdict::Accepted, value};
}

/// An &H, &O, &Q or &B integer at the start of `text`; 0 without digits. The digits are
/// turned into a hexadecimal floating literal, which strtof rounds once to the nearest single.
NumberEntry ConvertPrefixed(std::string_view text) {
  const char kind = static_cast<char>(text.size() > 1 ? text[1] & ~0x20 : 0);
  const int bits_per_digit = kind == 'H' ? 4 : kind == 'B' ? 1 : 3;
  const int base = 1 << bits_per_digit;
  std::string bits;
  for (std::size_t at = 2; at < text.size(); ++at) {
    const char c = text[at];
    const int digit = IsDigit(c)               ? c - '0'
                      : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                               : 99;
    if (digit >= base) break;
    for (int bit = bits_per_digit - 1; bit >= 0; --bit)
      bits.push_back((digit >> bit) & 1 ? '1' : '0');
  }
  bits.insert(0, (4 - bits.size() % 4) % 4, '0');
  std::string literal = "0x0";
  for (std::size_t at = 0; at < bits.size(); at += 4) {
    const int nibble = (bits[at] - '0') * 8 + (bits[at + 1] - '0') * 4 + (bits[at + 2] - '0') * 2 +
                       (bits[at + 3] - '0');
    literal.push_back("0123456789ABCDEF"[nibble]);
  }
  literal += "p0";
  const float value = std::strtof(literal.c_str(), nullptr);
  if (std::isinf(value)) return {NumberVerdict::Overflow, 0.0f};
  return {NumberVerdict::Accepted, value};
}

bool IsPrefixed(std::string_view text) {
  if (text.size() < 2 || text[0] != '&') return false;
  const char kind = static_cast<char>(text[1] & ~0x20);
  return kind == 'H' || kind == 'O' || kind == 'Q' || kind == 'B';
}

}  // namespace

NumberEntry ReadMicrowaveNumber(std::string_view line) {
  const std::size_t start = SkipBlanks(line, 0);
  if (start == line.size()) return {NumberVerdict::Accepted, 0.0f};
  bool exponent_complete = true;
  const std::size_t length = DecimalLength(line.substr(start), &exponent_complete);
  if (length == 0 || !exponent_complete) return {NumberVerdict::Refused, 0.0f};
  if (SkipBlanks(line, start + length) != line.size()) return {NumberVerdict::Refused, 0.0f};
  return ConvertDecimal(line.substr(start, length));
}

NumberEntry ReadHighFrequencyNumber(std::string_view line) {
  const std::size_t start = SkipBlanks(line, 0);
  const std::string_view rest = line.substr(start);
  if (IsPrefixed(rest)) return ConvertPrefixed(rest);
  bool exponent_complete = true;
  const std::size_t length = DecimalLength(rest, &exponent_complete);
  if (length == 0) return {NumberVerdict::Accepted, 0.0f};
  return ConvertDecimal(rest.substr(0, length));
}

TextEntry ReadMicrowaveText(std::string_view line) {
  const std::size_t start = SkipBlanks(line, 0);
  if (start < line.size() && line[start] == '"') {
    const std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos) return {true, std::string(line.substr(start + 1))};
    if (SkipBlanks(line, close + 1) != line.size()) return {false, {}};
    return {true, std::string(line.substr(start + 1, close - start - 1))};
  }
  const std::size_t comma = line.find(',', start);
  if (comma != std::string_view::npos) return {false, {}};
  std::size_t end = line.size();
  while (end > start && IsBlank(line[end - 1])) --end;
  return {true, std::string(line.substr(start, end - start))};
}

TextEntry ReadHighFrequencyText(std::string_view line) {
  const std::size_t start = SkipBlanks(line, 0);
  if (start < line.size() && line[start] == '"') {
    const std::size_t close = line.find('"', start + 1);
    const std::size_t end = close == std::string_view::npos ? line.size() : close;
    return {true, std::string(line.substr(start + 1, end - start - 1))};
  }
  std::size_t end = std::min(line.find(',', start), line.size());
  while (end > start && IsBlank(line[end - 1])) --end;
  return {true, std::string(line.substr(start, end - start))};
}

}  // namespace kit
