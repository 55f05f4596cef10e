/*
 * Folds ASCII case byte by byte, splits text into views and formats singles. ShortestText and
 * AppendShortestText rely on the end pointer from WriteShortestText, because to_chars writes no
 * terminating NUL.
 */
#include "console/text.h"

#include <charconv>

namespace kit {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

std::string AsciiLowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = AsciiLower(c);
  return lowered;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  // Only the return inside ends the loop. For "a," the second search starts at 2, the text's size,
  // where find gives npos and substr yields the final empty part.
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

char* WriteShortestText(float x, char* buffer) {
  return std::to_chars(buffer, buffer + kShortestTextLongest, x).ptr;
}

std::string ShortestText(float x) {
  char buffer[kShortestTextLongest];
  return std::string(buffer, WriteShortestText(x, buffer));
}

void AppendShortestText(float x, std::string* out) {
  char buffer[kShortestTextLongest];
  out->append(buffer, WriteShortestText(x, buffer));
}

}  // namespace kit
