#include "console/screen.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/encoding.h"
#include "console/error_report.h"

namespace kit {

namespace {

std::string g_buffer;
int g_column = 0;
// What has been written of the current screen line (CP866), kept for the line editor, which
// shows its prompt again after a stop.
std::string g_line_written;
constexpr std::size_t kLongestLineWritten = 1024;

constexpr int kZoneWidth = 14;
constexpr std::size_t kFlushSize = 1 << 16;

}  // namespace

void ScreenWriteRaw(std::string_view bytes) {
  g_buffer.append(bytes);
  if (g_buffer.size() >= kFlushSize) ScreenFlush();
}

void ScreenWrite(std::string_view text) {
  while (!text.empty()) {
    if (g_column >= kLineWidth) ScreenLineEnd();
    const std::size_t room = static_cast<std::size_t>(kLineWidth - g_column);
    const std::string_view piece = text.substr(0, room);
    g_buffer.append(piece);
    g_column += static_cast<int>(piece.size());
    text.remove_prefix(piece.size());
  }
  if (g_buffer.size() >= kFlushSize) ScreenFlush();
}

void ScreenLineEnd() {
  g_buffer.push_back('\n');
  g_column = 0;
}

void ScreenMakeRoom(std::size_t length) {
  if (g_column != 0 && length > static_cast<std::size_t>(kLineWidth - g_column)) ScreenLineEnd();
}

void ScreenZoneAdvance() {
  const int blanks = kZoneWidth - g_column % kZoneWidth;
  if (kLineWidth - g_column < blanks + kZoneWidth) {
    if (g_column != 0) ScreenLineEnd();
    return;
  }
  ScreenWrite(std::string(static_cast<std::size_t>(blanks), ' '));
}

void ScreenSetColumn(int column) { g_column = column; }

int ScreenColumn() { return g_column; }

namespace {

/// Writes bytes to stdout; a failed write ends the program.
void WriteOut(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string reason = n < 0 ? std::strerror(errno) : "nothing written";
      g_buffer.clear();
      ExitOnSystemFault("cannot write to standard output: " + reason);
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

void ScreenFlush() {
  if (g_buffer.empty()) return;
  const std::size_t line_end = g_buffer.rfind('\n');
  if (line_end == std::string::npos) {
    g_line_written.append(g_buffer);
    if (g_line_written.size() > kLongestLineWritten) g_line_written.clear();
  } else {
    g_line_written.assign(g_buffer, line_end + 1, std::string::npos);
  }
  WriteOut(ToTerminal(g_buffer));
  g_buffer.clear();
}

void ScreenWriteTerminalBytes(std::string_view bytes) {
  ScreenFlush();
  g_line_written.clear();
  WriteOut(bytes);
}

std::string ScreenCurrentLine() {
  ScreenFlush();
  return g_line_written;
}

}  // namespace kit
