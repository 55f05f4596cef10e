/*
 * Converts text between UTF-8 and CP866 at run time, one character at a time, with the header's
 * decoder and table.
 */
#include "console/cp866.h"

#include "console/text.h"

namespace kit {

bool Utf8ToCp866(std::string_view utf8, std::string* cp866) {
  for (std::size_t at = 0; at < utf8.size();) {
    const long code = DecodeUtf8(utf8, &at);
    const int byte = code < 0 ? -1 : Cp866FromCodePoint(static_cast<char32_t>(code));
    // Characters converted before the failing one stay in the output.
    if (byte < 0) return false;
    cp866->push_back(static_cast<char>(byte));
  }
  return true;
}

std::string Cp866ToUtf8(std::string_view cp866) {
  std::string out;
  // Two bytes fit a Cyrillic letter; box-drawing characters take three, so the string may still
  // grow.
  out.reserve(cp866.size() * 2);
  AppendCp866AsUtf8(cp866, &out);
  return out;
}

void AppendCp866AsUtf8(std::string_view cp866, std::string* out) {
  for (char c : cp866) {
    const auto byte = static_cast<unsigned char>(c);
    AppendUtf8(byte < 0x80 ? byte : kCp866High[byte - 0x80], out);
  }
}

}  // namespace kit
