#include "tests/random_sessions/echo_model.h"

#include "console/encoding.h"

using kit::FromTerminal;

namespace {

constexpr char kEscape = 0x1B;
// The kit keeps this many bytes of a line before it edits it; the rest is dropped.
constexpr std::size_t kLongestRawLine = 1 << 16;

bool Deletes(char c) { return c == 0x08 || c == 0x7F; }

std::string Plain(std::string_view bytes, std::size_t longest) {
  std::string line;
  for (const char c : bytes) {
    if (Deletes(c)) {
      if (!line.empty()) line.pop_back();
    } else if ((static_cast<unsigned char>(c) >= 32 || c == '\t') && line.size() < longest) {
      line.push_back(c);
    }
  }
  return line;
}

/// Past an escape sequence that starts at bytes[at] (the ESC): returns the index of its last
/// byte and sets `action` to 'D' (Left: delete), 'K' (Esc alone: clear) or 0 (nothing).
std::size_t EscapeSequence(std::string_view bytes, std::size_t at, char* action) {
  *action = 0;
  std::size_t next = at + 1;
  if (next < bytes.size() && bytes[next] == '[') {
    ++next;
    while (next < bytes.size() && bytes[next] >= 0x20 && bytes[next] <= 0x3F) ++next;
    if (next < bytes.size() && bytes[next] == 'D') *action = 'D';
    return next;
  }
  if (next < bytes.size() && bytes[next] == 'O') return next + 1;
  *action = 'K';
  return at;
}

std::string Editor(std::string_view bytes, std::size_t longest) {
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == kEscape) {
      char action = 0;
      i = EscapeSequence(bytes, i, &action);
      if (action == 'D' && !line.empty()) line.pop_back();
      if (action == 'K') line.clear();
    } else if (Deletes(c)) {
      if (!line.empty()) line.pop_back();
    } else if (c >= 32 && c <= 126 && line.size() < longest) {
      line.push_back(c);
    }
  }
  return line;
}

}  // namespace

std::string EditedLine(std::string_view raw, Editing editing, std::size_t longest) {
  std::string kept(raw.substr(0, kLongestRawLine));
  if (!kept.empty() && kept.back() == '\r') kept.pop_back();
  const std::string typed = FromTerminal(kept);
  return editing == Editing::Plain ? Plain(typed, longest) : Editor(typed, longest);
}
