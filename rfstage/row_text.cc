/*
 * Composes rows of text in raw character memory and decides whether a text can stand unchanged in
 * JSON. A caller takes room from RowText::Start, passes the pointer through the Put functions,
 * which return the position after what they wrote, and hands the last one to RowText::End. The
 * writers do not check the room left, so the size given to Start has to cover the whole row. The
 * buffer and the remembered singles are kept per thread, so they need no lock.
 */
#include "rfstage/row_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <vector>

namespace rfstage {

namespace {

std::vector<char>& Buffer() {
  thread_local std::vector<char> buffer(4096);
  return buffer;
}

// The length of the valid UTF-8 sequence at text[i] (RFC 3629: no overlong form, no
// surrogate, nothing beyond U+10FFFF), or 0.
std::size_t SequenceAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    // ED A0 80 would decode to the surrogate U+D800, so after ED the second byte stops at 9F.
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Comes before the continuation bytes are read: a sequence cut off by the end of the text gives
  // 0.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

char* RowText::Start(std::size_t most) {
  std::vector<char>& buffer = Buffer();
  // Growing may move the buffer, so pointers from an earlier Start no longer hold.
  if (buffer.size() < most) buffer.resize(most);
  return buffer.data();
}

void RowText::End(const char* end, std::string* out) {
  const char* start = Buffer().data();
  out->append(start, static_cast<std::size_t>(end - start));
}

char* Put(std::string_view text, char* at) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

char* PutSingle(float value, char* at) {
  return std::to_chars(at, at + kMostNumberChars, value).ptr;
}

SingleTexts& SingleTexts::OfThread(std::size_t columns) {
  thread_local SingleTexts texts;
  if (texts.texts_.size() < columns) texts.texts_.resize(columns);
  return texts;
}

char* SingleTexts::Put(std::size_t column, float value, char* at) {
  Text& known = texts_[column];
  const auto bits = std::bit_cast<std::uint32_t>(value);
  // Bits are compared because 0.0 == -0.0 although their texts differ, and a NaN is unequal to
  // itself. The size test is needed since 0.0 has the same bits as an unused entry.
  if (known.size == 0 || known.bits != bits) {
    known.size = static_cast<std::uint8_t>(PutSingle(value, known.text) - known.text);
    known.bits = bits;
  }
  // Even for "1.5" all kMostNumberChars are written, so that much room must be left at `at`; the
  // next write covers the surplus.
  std::memcpy(at, known.text, kMostNumberChars);  // whole: a copy of fixed size is quicker
  return at + known.size;
}

char* PutWhole(std::int64_t value, char* at) {
  return std::to_chars(at, at + kMostNumberChars, value).ptr;
}

char* PutCsvField(std::string_view text, char* at) {
  // One pass over the characters (find_first_of looks each one up in the set by a call).
  const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
    return c == ',' || c == '"' || c == '\r' || c == '\n';
  });
  if (plain) return Put(text, at);
  *at++ = '"';
  for (const char c : text) {
    // a"b becomes "a""b", 6 characters, within the bound of 2 x 3 + 2 = 8.
    if (c == '"') *at++ = '"';
    *at++ = c;
  }
  *at++ = '"';
  return at;
}

bool JsonVerbatim(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == '"' || c == '\\') return false;
      ++i;
      continue;
    }
    const std::size_t length = SequenceAt(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace rfstage
