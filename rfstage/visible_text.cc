/*
 * Copies a text byte by byte, or character by character above ASCII, and replaces what a terminal
 * could act on. CharacterLength decides whether the bytes at a position form a character; when
 * they do not, one byte is escaped and the scan resumes at the next.
 */
#include "rfstage/visible_text.h"

#include <cstddef>

namespace rfstage {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendByte(unsigned char c, std::string* out) {
  out->append("\\x");
  out->push_back(kHex[c >> 4]);
  out->push_back(kHex[c & 0xF]);
}

// The length of the UTF-8 character that starts at `at`, or 0 when the bytes there are not
// one (a stray continuation byte, a cut or overlong sequence, a surrogate, beyond U+10FFFF).
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code = 0;
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 lie beyond U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
  } else {
    return 0;
  }
  // Must precede the loop, which would otherwise read past the end of the text.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    // C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // E0 80 80 is overlong, ED A0 80 is the surrogate U+D800. Two bytes need no test, as a lead from
  // 0xC2 gives at least 0x80.
  if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
      (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
    return 0;
  }
  return length;
}

// The backslash is excluded so that one in the text cannot be mistaken for the start of an escape.
bool Plain(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '\\'; }

}  // namespace

void AppendVisible(std::string_view text, std::string* out) {
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (Plain(c)) {
      out->push_back(static_cast<char>(c));
      ++at;
      continue;
    }
    if (c == '\n' || c == '\r' || c == '\t' || c == '\\') {
      out->push_back('\\');
      out->push_back(c == '\n' ? 'n' : c == '\r' ? 'r' : c == '\t' ? 't' : '\\');
      ++at;
      continue;
    }
    const std::size_t length = c < 0x80 ? 0 : CharacterLength(text, at);
    if (length == 0) {
      AppendByte(c, out);
      // E2 82 followed by "A" comes out as \xe2\x82A: the "A" is not swallowed by the cut
      // sequence.
      ++at;
    } else if (c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
      out->append("\\u00");  // a C1 control character, U+0080 to U+009F
      const auto low = static_cast<unsigned char>(0x80 + (text[at + 1] & 0x3F));
      out->push_back(kHex[low >> 4]);
      out->push_back(kHex[low & 0xF]);
      at += 2;
    } else {
      out->append(text.substr(at, length));
      at += length;
    }
  }
}

std::string VisibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendVisible(text, &out);
  return out;
}

}  // namespace rfstage
