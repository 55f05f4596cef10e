// CP866, the console's code page, and the conversion of readable UTF-8 source texts into it.
//
// Program texts are written in UTF-8 in the source and turned into CP866 bytes at compile
// time by the literal "..."_cp866, which yields a std::string_view into static storage. A
// character that CP866 cannot hold makes the literal fail to compile.
#ifndef CONSOLE_CP866_H_
#define CONSOLE_CP866_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

/// Unicode code points of the CP866 bytes 0x80 to 0xFF; 0x00 to 0x7F are ASCII.
// clang-format off
inline constexpr std::array<char32_t, 128> kCp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};
// clang-format on

/// The CP866 byte of a code point, or -1 when CP866 has no such character.
constexpr int Cp866FromCodePoint(char32_t code_point) {
  if (code_point < 0x80) return static_cast<int>(code_point);
  for (std::size_t i = 0; i < kCp866High.size(); ++i) {
    if (kCp866High[i] == code_point) return static_cast<int>(0x80 + i);
  }
  return -1;
}

/// Decodes the UTF-8 sequence at `text[*at]` and advances `*at` past it; returns -1 (and
/// advances by one byte) when the sequence is malformed, truncated or overlong.
constexpr long DecodeUtf8(std::string_view text, std::size_t* at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*at);
  int extra = 0;
  long code = 0;
  if (lead < 0x80) {
    ++*at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, code = lead & 0x07;
  } else {
    ++*at;
    return -1;
  }
  for (int k = 1; k <= extra; ++k) {
    if (*at + k >= text.size() || (byte(*at + k) & 0xC0) != 0x80) {
      ++*at;
      return -1;
    }
    code = (code << 6) | (byte(*at + k) & 0x3F);
  }
  constexpr long kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[extra] || code > 0x10FFFF) {
    ++*at;
    return -1;
  }
  *at += 1 + extra;
  return code;
}

/// Converts UTF-8 text to CP866; returns false (and stops) at a character CP866 lacks.
bool Utf8ToCp866(std::string_view utf8, std::string* cp866);

/// Converts CP866 bytes to UTF-8 text.
std::string Cp866ToUtf8(std::string_view cp866);

/// Appends the UTF-8 form of a CP866 text to `out`.
void AppendCp866AsUtf8(std::string_view cp866, std::string* out);

namespace cp866_detail {

/// A UTF-8 string literal as a template argument.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&text)[N]) { std::copy_n(text, N, bytes); }
  constexpr std::string_view view() const { return {bytes, N - 1}; }
};

/// Number of characters of a UTF-8 literal; a malformed or non-CP866 one fails to compile.
consteval std::size_t CountCharacters(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < utf8.size(); ++count) {
    long code = DecodeUtf8(utf8, &at);
    if (code < 0 || Cp866FromCodePoint(static_cast<char32_t>(code)) < 0) {
      throw "character not in CP866";
    }
  }
  return count;
}

/// The CP866 bytes of a literal, built at compile time.
template <Utf8Literal S>
struct Converted {
  static constexpr std::size_t kSize = CountCharacters(S.view());
  static constexpr std::array<char, kSize + 1> kBytes = [] {
    std::array<char, kSize + 1> out{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < kSize; ++i) {
      long code = DecodeUtf8(S.view(), &at);
      out[i] = static_cast<char>(Cp866FromCodePoint(static_cast<char32_t>(code)));
    }
    return out;
  }();
};

}  // namespace cp866_detail

/// "ТЕКСТ"_cp866: the CP866 bytes of a UTF-8 literal, converted at compile time.
template <cp866_detail::Utf8Literal S>
constexpr std::string_view operator""_cp866() {
  return {cp866_detail::Converted<S>::kBytes.data(), cp866_detail::Converted<S>::kSize};
}

}  // namespace kit

#endif  // CONSOLE_CP866_H_
