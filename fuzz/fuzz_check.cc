/*
 * Turns a broken property into an exception or an abort, depending on a flag that starts as abort
 * and is never reset here, and quotes raw bytes for the messages.
 */
#include "fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool g_throw = false;

}  // namespace

void ThrowOnFuzzFailure() { g_throw = true; }

void FuzzFailure(const std::string& what) {
  if (g_throw) throw FuzzFailed{what};
  std::fprintf(stderr, "property broken: %s\n", what.c_str());
  std::abort();
}

std::string Shown(std::string_view bytes) {
  std::string text = "\"";
  bool after_hex = false;
  for (unsigned char c : bytes) {
    const bool hex_digit =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c >= 32 && c < 127) {
      // A C hex escape swallows every hex digit after it, so byte 0x08 followed by '3' is written
      // as "\x08" "3", with the literal closed and reopened between them.
      if (after_hex && hex_digit) text += "\" \"";
      text += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      text += escape;
    }
    after_hex = !(c >= 32 && c < 127);
  }
  return text + "\"";
}
