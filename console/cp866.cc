#include "console/cp866.h"

namespace kit {

bool Utf8ToCp866(std::string_view utf8, std::string* cp866) {
  for (std::size_t at = 0; at < utf8.size();) {
    const long code = DecodeUtf8(utf8, &at);
    const int byte = code < 0 ? -1 : Cp866FromCodePoint(static_cast<char32_t>(code));
    if (byte < 0) return false;
    cp866->push_back(static_cast<char>(byte));
  }
  return true;
}

namespace {

void AppendUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

std::string Cp866ToUtf8(std::string_view cp866) {
  std::string out;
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
