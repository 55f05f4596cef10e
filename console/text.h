// The small text helpers the programs and their tools share: ASCII case, splitting at a
// separator, UTF-8 encoding of a code point, and the shortest text of a single.
#ifndef CONSOLE_TEXT_H_
#define CONSOLE_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

namespace kit {

/// The upper-case letter of an ASCII lower-case one; every other byte as it is (CP866's
/// Cyrillic letters and UTF-8's bytes included).
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// The lower-case letter of an ASCII upper-case one; every other byte as it is.
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Whether two texts are the same when ASCII letters are compared without their case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

/// The text with its ASCII letters in lower case.
std::string AsciiLowered(std::string_view text);

/// The parts of `text` between the separators: one part more than there are separators, so
/// "" gives one empty part and "a," gives "a" and "". The parts view into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator);

/// Appends the UTF-8 bytes of a Unicode code point (at most U+10FFFF) to `out`.
inline void AppendUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

/// The longest text ShortestText writes ("-1.1754942e-38" and the like), with room to spare.
inline constexpr std::size_t kShortestTextLongest = 24;

/// Writes the shortest decimal text that reads back to the same single into `buffer` (at
/// least kShortestTextLongest bytes) and returns the end of what it wrote.
char* WriteShortestText(float x, char* buffer);

/// The shortest decimal text that reads back to the same single: "0.1", "1e+20", "-0", "inf".
std::string ShortestText(float x);

/// Appends ShortestText(x) to `out`.
void AppendShortestText(float x, std::string* out);

}  // namespace kit

#endif  // CONSOLE_TEXT_H_
