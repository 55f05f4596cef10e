/*
 * Translates between CP866 and the terminal's bytes; a macro fixes the encoding at build time, and
 * when it is not UTF-8 the bytes pass unchanged.
 */
#include "console/encoding.h"

#include "console/cp866.h"

namespace kit {

bool TerminalIsUtf8() {
#ifdef CONSOLE_ENCODING_UTF8
  return true;
#else
  return false;
#endif
}

std::string ToTerminal(std::string_view cp866) {
  return TerminalIsUtf8() ? Cp866ToUtf8(cp866) : std::string(cp866);
}

void AppendToTerminal(std::string_view cp866, std::string* out) {
  if (TerminalIsUtf8()) {
    AppendCp866AsUtf8(cp866, out);
  } else {
    out->append(cp866);
  }
}

std::string FromTerminal(std::string_view typed) {
  if (!TerminalIsUtf8()) return std::string(typed);
  std::string cp866;
  for (std::size_t at = 0; at < typed.size();) {
    const long code = DecodeUtf8(typed, &at);
    const int byte = code < 0 ? -1 : Cp866FromCodePoint(static_cast<char32_t>(code));
    // Unlike in Utf8ToCp866, a failing character does not end the conversion: "€" becomes one '?',
    // as the decoder has already passed its three bytes.
    cp866.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return cp866;
}

std::size_t TypedCharacters(std::string_view typed) {
  if (!TerminalIsUtf8()) return typed.size();
  std::size_t characters = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters
  // without decoding: a two-byte Cyrillic letter adds 1.
  for (const char byte : typed) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return characters;
}

}  // namespace kit
