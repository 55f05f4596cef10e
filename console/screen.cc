#include "console/screen.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/encoding.h"

namespace kit {

namespace {

std::string g_buffer;
int g_column = 0;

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

void ScreenFlush() {
  if (g_buffer.empty()) return;
  const std::string bytes = ToTerminal(g_buffer);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string reason = n < 0 ? std::strerror(errno) : "nothing written";
      g_buffer.clear();
      Fatal("cannot write to standard output: " + reason);
    }
    done += static_cast<std::size_t>(n);
  }
  g_buffer.clear();
}

}  // namespace kit
