#include "console/error_report.h"

#include <unistd.h>

#include <cerrno>
#include <string>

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

/// The message with its control bytes as \xNN.
std::string Escaped(std::string_view message, MessageBytes bytes) {
  std::string line;
  auto escape = [&line](unsigned char byte) {
    line += "\\x";
    line += "0123456789ABCDEF"[byte >> 4];
    line += "0123456789ABCDEF"[byte & 0x0F];
  };
  const bool utf8_quote = bytes == MessageBytes::AsTheyAre && TerminalIsUtf8();
  for (std::size_t i = 0; i < message.size(); ++i) {
    const auto byte = static_cast<unsigned char>(message[i]);
    const unsigned char next =
        i + 1 < message.size() ? static_cast<unsigned char>(message[i + 1]) : 0u;
    if (byte < 0x20 || byte == 0x7F) {
      escape(byte);
    } else if (utf8_quote && byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      escape(byte);  // a C1 control (U+0080 to U+009F), which a UTF-8 terminal may obey
      escape(next);
      ++i;
    } else {
      line += static_cast<char>(byte);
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
