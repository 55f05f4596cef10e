#include "console/screen.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/encoding.h"
#include "console/error_report.h"
#include "console/pending_text.h"

namespace kit {

namespace {

// The CP866 text written since the last flush.
PendingText g_buffer;
// Bytes in the terminal's encoding that go out before g_buffer: what was written before a
// typed line's echo in the terminal's own bytes, and that echo. Empty almost always, so that a
// flush writes g_buffer itself in the CP866 build.
std::string g_terminal_bytes;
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

namespace {

/// The blanks of a zone advance from `column`, or -1 when it makes a line end instead.
int ZoneBlanks(int column) {
  const int blanks = kZoneWidth - column % kZoneWidth;
  return kLineWidth - column < blanks + kZoneWidth ? -1 : blanks;
}

/// What follows a printed text, written at `at` from `column` on; returns the bytes written
/// and sets *column.
std::size_t WriteAfter(ScreenAfter after, char* at, int* column) {
  if (after == ScreenAfter::LineEnd) {
    *at = '\n';
    *column = 0;
    return 1;
  }
  if (after == ScreenAfter::Nothing) return 0;
  const int blanks = ZoneBlanks(*column);
  if (blanks < 0) {
    if (*column == 0) return 0;
    *at = '\n';
    *column = 0;
    return 1;
  }
  std::memset(at, ' ', static_cast<std::size_t>(blanks));
  *column += blanks;
  return static_cast<std::size_t>(blanks);
}

}  // namespace

namespace {

/// ScreenPrint the long way: a text that may not fit on its line, or may fill the buffer.
[[gnu::noinline]] void PrintPiecewise(std::string_view text, ScreenAfter after) {
  ScreenMakeRoom(text.size());
  ScreenWrite(text);
  if (after == ScreenAfter::Zone) ScreenZoneAdvance();
  if (after == ScreenAfter::LineEnd) ScreenLineEnd();
}

/// Whether `size` more bytes fit on the line and leave the buffer below a flush: a text that
/// fits on the line needs neither the room check's line end nor a wrap, and when it does not
/// fill the buffer up to a flush, nothing after it flushes either.
bool FitsAtOnce(std::size_t size) {
  return static_cast<std::size_t>(kLineWidth - g_column) >= size &&
         g_buffer.size() + size < kFlushSize;
}

}  // namespace

void ScreenPrint(std::string_view text, ScreenAfter after) {
  const std::size_t size = text.size();
  if (!FitsAtOnce(size)) {
    PrintPiecewise(text, after);
    return;
  }
  char* at = g_buffer.Room(size + kZoneWidth);  // the text and at most a zone's blanks
  PendingText::Copy(at, text.data(), size);
  int column = g_column + static_cast<int>(size);
  g_buffer.Added(size + WriteAfter(after, at + size, &column));
  g_column = column;
}

void ScreenPrintPair(std::string_view first, std::string_view second, ScreenAfter after) {
  const std::size_t size = first.size() + second.size();
  if (!FitsAtOnce(size)) {
    PrintPiecewise(first, ScreenAfter::Nothing);
    ScreenPrint(second, after);
    return;
  }
  char* at = g_buffer.Room(size + kZoneWidth);
  PendingText::Copy(at, first.data(), first.size());
  PendingText::Copy(at + first.size(), second.data(), second.size());
  int column = g_column + static_cast<int>(size);
  g_buffer.Added(size + WriteAfter(after, at + size, &column));
  g_column = column;
}

void ScreenLineEnd() {
  g_buffer.push_back('\n');
  g_column = 0;
}

void ScreenMakeRoom(std::size_t length) {
  if (g_column != 0 && length > static_cast<std::size_t>(kLineWidth - g_column)) ScreenLineEnd();
}

void ScreenZoneAdvance() {
  const int blanks = ZoneBlanks(g_column);
  if (blanks < 0) {
    if (g_column != 0) ScreenLineEnd();
    return;
  }
  // The room check above keeps the blanks on this line.
  g_buffer.append(static_cast<std::size_t>(blanks), ' ');
  g_column += blanks;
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
      g_terminal_bytes.clear();
      ExitOnSystemFault("cannot write to standard output: " + reason);
    }
    done += static_cast<std::size_t>(n);
  }
}

/// Keeps track of the current screen line through CP866 text about to be written.
void FollowLine(std::string_view text) {
  const std::size_t line_end = text.rfind('\n');
  if (line_end == std::string_view::npos) {
    g_line_written.append(text);
    if (g_line_written.size() > kLongestLineWritten) g_line_written.clear();
  } else {
    g_line_written.assign(text.substr(line_end + 1));
  }
}

}  // namespace

void ScreenFlush() {
  if (g_buffer.empty() && g_terminal_bytes.empty()) return;
  FollowLine(g_buffer);
  if (g_terminal_bytes.empty() && !TerminalIsUtf8()) {
    WriteOut(g_buffer);  // CP866 is what the terminal takes: the text goes out as it is
  } else {
    AppendToTerminal(g_buffer, &g_terminal_bytes);
    WriteOut(g_terminal_bytes);
  }
  g_buffer.clear();
  g_terminal_bytes.clear();
}

void ScreenWriteTerminalBytes(std::string_view bytes) {
  FollowLine(g_buffer);
  g_line_written.clear();
  AppendToTerminal(g_buffer, &g_terminal_bytes);
  g_buffer.clear();
  g_terminal_bytes.append(bytes);
  if (g_terminal_bytes.size() >= kFlushSize) ScreenFlush();
}

std::string ScreenCurrentLine() {
  ScreenFlush();
  return g_line_written;
}

}  // namespace kit
