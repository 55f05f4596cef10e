#include "console/keyboard.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "console/encoding.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace kit {

namespace {

constexpr char kBackspace = 0x08;
constexpr char kDelete = 0x7F;
constexpr char kEscape = 0x1B;
constexpr int kEndOfInput = -1;
constexpr int kNoKeyYet = -2;
// Bytes of one line kept for editing; the rest of a longer line is read and dropped.
constexpr std::size_t kLongestRawLine = 1 << 16;

constexpr int kInterrupted = -3;

char g_input[4096];
std::size_t g_input_at = 0;
std::size_t g_input_size = 0;
bool g_input_ended = false;
int g_read_error = 0;
// When set, nothing past the current line is taken from stdin for good, so that a command run
// by the shell afterwards reads the rest of stdin itself: a regular file is read in blocks and
// the offset is set back to the line end (KeyboardGiveBackUnread); anything else is read one
// byte at a time.
bool g_read_exactly = false;
bool g_stdin_seekable = false;

/// Waits until stdin has data (a non-blocking stdin whose data comes late).
void WaitForInput() {
  struct pollfd ready {
    STDIN_FILENO, POLLIN, 0
  };
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

/// The next byte of stdin; kEndOfInput at its end or after a read error; kNoKeyYet when
/// `wait_ms` passes first; kInterrupted when `interruptible` and a signal handler ran.
int NextByte(int wait_ms = -1, bool interruptible = false) {
  if (g_input_at == g_input_size) {
    if (g_input_ended) return kEndOfInput;
    // About to wait for the keyboard: what the screen has so far goes out first. Lines that
    // are already in the buffer are taken without a flush each.
    ScreenFlush();
    if (wait_ms >= 0) {
      struct pollfd ready {
        STDIN_FILENO, POLLIN, 0
      };
      if (poll(&ready, 1, wait_ms) == 0) return kNoKeyYet;
    }
    const std::size_t size = g_read_exactly && !g_stdin_seekable ? 1 : sizeof g_input;
    ssize_t n;
    for (;;) {
      n = read(STDIN_FILENO, g_input, size);
      if (n >= 0) break;
      if (errno == EINTR) {
        if (interruptible) return kInterrupted;
        continue;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        WaitForInput();
        continue;
      }
      g_read_error = errno;
      break;
    }
    if (n <= 0) {
      g_input_ended = true;
      return kEndOfInput;
    }
    g_input_at = 0;
    g_input_size = static_cast<std::size_t>(n);
  }
  return static_cast<unsigned char>(g_input[g_input_at++]);
}

/// Puts back the byte last taken by NextByte.
void PutBack() { --g_input_at; }

/// What the bytes of a line past the kept ones hold: only blanks and control bytes that the
/// editing drops (tabs, the CR before the line end), which leave the command of the line as it
/// is, or more. Only then is the kept start of the line not all of its text.
class DroppedTail {
 public:
  /// Looks at the next dropped bytes.
  void Take(std::string_view bytes) {
    for (const char c : bytes) {
      const bool dropped_by_editing = static_cast<unsigned char>(c) < 32 && c != kBackspace;
      if (c != ' ' && !dropped_by_editing) more_ = true;
    }
  }
  /// Whether more than blanks and control bytes other than Backspace were dropped.
  bool more() const { return more_; }

 private:
  bool more_ = false;
};

/// The bytes of one line up to LF (a CR before the LF dropped), in the terminal's encoding;
/// nothing at end of input. A line without LF at the end of input is still a line. At most
/// kLongestRawLine bytes are kept; the rest is read and dropped, and `*cut` (when given) tells
/// whether it held more than blanks and control bytes other than Backspace.
std::optional<std::string> TypedBytes(bool* cut = nullptr) {
  std::string line;
  DroppedTail dropped;
  int byte = NextByte();
  if (byte == kEndOfInput) return std::nullopt;
  PutBack();
  for (;;) {
    // The rest of the line that is in the buffer already, taken at once.
    const char* start = g_input + g_input_at;
    const std::size_t buffered = g_input_size - g_input_at;
    const void* found = std::memchr(start, '\n', buffered);
    const std::size_t length =
        found == nullptr ? buffered
                         : static_cast<std::size_t>(static_cast<const char*>(found) - start);
    const std::size_t kept = std::min(length, kLongestRawLine - line.size());
    line.append(start, kept);
    dropped.Take(std::string_view(start + kept, length - kept));
    g_input_at += length;
    if (found != nullptr) {
      ++g_input_at;  // the line end
      break;
    }
    byte = NextByte();
    if (byte == kEndOfInput) break;
    PutBack();
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (cut != nullptr) *cut = dropped.more();
  return line;
}

/// The next line, taken from stdin's buffer, when the buffer holds all of it and it is at most
/// `max_chars` printable ASCII characters: what RawLine and EditLine would give unchanged in
/// either editing (no control byte to apply or drop, no CR, the same bytes in both encodings),
/// without their copies. Nothing (and nothing taken) otherwise.
std::optional<std::string> PlainBufferedLine(std::size_t max_chars) {
  const char* start = g_input + g_input_at;
  const std::size_t buffered = g_input_size - g_input_at;
  const std::size_t most = std::min(buffered, max_chars + 1);
  const void* found = std::memchr(start, '\n', most);
  if (found == nullptr) return std::nullopt;
  const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
  for (std::size_t i = 0; i < length; ++i) {
    if (start[i] < ' ' || start[i] > '~') return std::nullopt;
  }
  g_input_at += length + 1;
  return std::string(start, length);
}

/// The CP866 bytes of one line; nothing at end of input.
std::optional<std::string> RawLine() {
  std::optional<std::string> line = TypedBytes();
  if (line && TerminalIsUtf8()) *line = FromTerminal(*line);
  return line;
}

/// Applies one key of the HF editor to the line; returns the number of characters
/// deleted from its end (for the screen) or -1 when the key added its character.
int EditorKey(char key, std::string* line, std::size_t max_chars) {
  if (key == kBackspace || key == kDelete) {
    if (line->empty()) return 0;
    line->pop_back();
    return 1;
  }
  if (key >= 32 && key <= 126 && line->size() < max_chars) {
    line->push_back(key);
    return -1;
  }
  return 0;
}

/// Consumes an escape sequence after ESC from `next`; returns 'D' for the Left arrow,
/// 'K' for a lone Esc (clear the line), 0 for a sequence that does nothing.
template <class Next>
char EscapeSequence(Next next) {
  int byte = next();
  if (byte == '[') {
    do {
      byte = next();
    } while (byte >= 0x20 && byte <= 0x3F);
    return byte == 'D' ? 'D' : 0;
  }
  if (byte == 'O') {
    next();
    return 0;
  }
  if (byte >= 0) PutBack();
  return 'K';
}

}  // namespace

std::string EditLine(std::string_view bytes, LineEditing editing, std::size_t max_chars) {
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (editing == LineEditing::Plain) {
      if (c == kBackspace || c == kDelete) {
        if (!line.empty()) line.pop_back();
      } else if ((static_cast<unsigned char>(c) >= 32 || c == '\t') && line.size() < max_chars) {
        line.push_back(c);
      }
      continue;
    }
    if (c != kEscape) {
      EditorKey(c, &line, max_chars);
      continue;
    }
    std::size_t j = i + 1;
    const char action = [&] {
      if (j < bytes.size() && bytes[j] == '[') {
        for (++j; j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x3F; ++j) {
        }
        return j < bytes.size() && bytes[j] == 'D' ? 'D' : '\0';
      }
      if (j < bytes.size() && bytes[j] == 'O') return ++j, '\0';
      --j;
      return 'K';
    }();
    i = std::min(j, bytes.size());
    if (action == 'D' && !line.empty()) line.pop_back();
    if (action == 'K') line.clear();
  }
  return line;
}

namespace {

/// The HF editor on a terminal in key mode: keys are echoed and edited as they come. After a
/// stop and a continue the line so far is shown again after the text that stood before it on
/// its screen line (the prompt), as line editors do: the shell has written on the screen in
/// the meantime.
std::optional<std::string> EditorOnTerminal(std::size_t max_chars) {
  const std::string prompt = ScreenCurrentLine();
  EnterKeyMode();
  TakeContinuedInKeyMode();
  std::string line;
  for (;;) {
    if (TakeContinuedInKeyMode()) {
      ScreenWriteRaw(prompt + line);
      ScreenFlush();
    }
    const int key = NextByte(-1, /*interruptible=*/true);
    if (key == kInterrupted) continue;
    if (key == kEndOfInput) {
      RestoreTerminalMode();
      return std::nullopt;
    }
    if (key == '\r' || key == '\n') break;
    int deleted = 0;
    if (key == kEscape) {
      const char action = EscapeSequence([] { return NextByte(40); });
      if (action == 'D' && !line.empty()) line.pop_back(), deleted = 1;
      if (action == 'K') deleted = static_cast<int>(line.size()), line.clear();
    } else {
      deleted = EditorKey(static_cast<char>(key), &line, max_chars);
      if (deleted < 0) ScreenWriteRaw(std::string(1, static_cast<char>(key)));
    }
    for (int k = 0; k < deleted; ++k) ScreenWriteRaw("\b \b");
    ScreenFlush();
  }
  ScreenWriteRaw("\n");
  ScreenFlush();
  RestoreTerminalMode();
  return line;
}

/// The Plain editing of a typed line kept in the terminal's encoding: Backspace deletes the
/// last character (all the bytes of a UTF-8 one), control bytes other than tab are dropped.
std::string EditTypedLine(std::string_view bytes) {
  std::string line;
  for (const char c : bytes) {
    if (c == kBackspace || c == kDelete) {
      if (TerminalIsUtf8()) {
        while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80) {
          line.pop_back();
        }
      }
      if (!line.empty()) line.pop_back();
    } else if (static_cast<unsigned char>(c) >= 32 || c == '\t') {
      line.push_back(c);
    }
  }
  return line;
}

}  // namespace

void KeyboardReadExactly() {
  if (g_read_exactly) return;
  g_read_exactly = true;
  struct stat status {};
  g_stdin_seekable = fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode) &&
                     lseek(STDIN_FILENO, 0, SEEK_CUR) >= 0;
}

void KeyboardGiveBackUnread() {
  if (!g_read_exactly || !g_stdin_seekable || g_input_at == g_input_size) return;
  const off_t unread = static_cast<off_t>(g_input_size - g_input_at);
  if (lseek(STDIN_FILENO, -unread, SEEK_CUR) < 0) return;
  g_input_at = g_input_size = 0;
}

int KeyboardReadError() { return g_read_error; }

std::optional<std::string> KeyboardReadLine(std::size_t max_chars, LineEditing editing) {
  std::optional<std::string> line;
  if (StdinIsTerminal() && editing == LineEditing::Editor) {
    line = EditorOnTerminal(max_chars);
  } else {
    line = PlainBufferedLine(max_chars);
    if (!line) {
      line = RawLine();
      if (line) *line = EditLine(*line, editing, max_chars);
    }
    if (line && !StdinIsTerminal()) {
      ScreenWriteRaw(*line);
      ScreenWriteRaw("\n");
    }
  }
  if (line) ScreenSetColumn(0);
  return line;
}

std::optional<std::string> KeyboardReadTypedLine(bool* cut) {
  std::optional<std::string> line = TypedBytes(cut);
  if (!line) return line;
  *line = EditTypedLine(*line);
  if (!StdinIsTerminal()) ScreenWriteTerminalBytes(*line + "\n");
  ScreenSetColumn(0);
  return line;
}

}  // namespace kit
