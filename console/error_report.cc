#include "console/error_report.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/cp866.h"
#include "console/encoding.h"
#include "console/terminal.h"

namespace kit {

namespace {

std::string g_name = "console";

// The status of a program that ends on a fault of the system around it.
constexpr int kSystemFaultStatus = 1;

void WriteStderr(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

/// The message with its control bytes as \xNN. Bytes quoted as they are in a UTF-8 build must
/// also be UTF-8 that the terminal shows: a byte that is not part of a well-formed character
/// is written as \xNN too, and so are the C1 controls (U+0080 to U+009F), which a UTF-8
/// terminal may obey.
std::string Escaped(std::string_view message, MessageBytes bytes) {
  std::string line;
  auto escape = [&line](unsigned char byte) {
    line += "\\x";
    line += "0123456789ABCDEF"[byte >> 4];
    line += "0123456789ABCDEF"[byte & 0x0F];
  };
  const bool utf8_quote = bytes == MessageBytes::AsTheyAre && TerminalIsUtf8();
  for (std::size_t i = 0; i < message.size();) {
    const auto byte = static_cast<unsigned char>(message[i]);
    if (byte < 0x20 || byte == 0x7F) {
      escape(byte);
      ++i;
    } else if (byte < 0x80 || !utf8_quote) {
      line += static_cast<char>(byte);
      ++i;
    } else {
      std::size_t end = i;
      const long code = DecodeUtf8(message, &end);
      const bool shown = code > 0x9F;
      for (; i < end; ++i) {
        if (shown) {
          line += message[i];
        } else {
          escape(static_cast<unsigned char>(message[i]));
        }
      }
    }
  }
  return line;
}

}  // namespace

void SetReportedName(std::string_view name) { g_name.assign(name); }

void WriteErrorLine(std::string_view message, MessageBytes bytes) {
  const std::string line = g_name + ": " + Escaped(message, bytes) + "\n";
  WriteStderr(bytes == MessageBytes::Cp866 ? ToTerminal(line) : line);
}

void ExitOnSystemFault(std::string_view message) {
  WriteErrorLine(message, MessageBytes::Cp866);
  RestoreTerminalForGood();
  _exit(kSystemFaultStatus);
}

}  // namespace kit
