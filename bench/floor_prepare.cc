// The preparation of a floor script (done once before the timing, not timed).
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/floor_script.h"

namespace bench {

namespace {

std::string Slurp(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(std::string("cannot read ") + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The typed lines, without their line ends (a last line without one is still a line).
std::vector<std::string> TypedLines(const std::string& typed) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < typed.size();) {
    const std::size_t end = std::min(typed.find('\n', at), typed.size());
    lines.push_back(typed.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

/// Where the echo of `line` starts, at or after `from` (the end of the echo before it): right
/// after the next `prompt` that the line's echo follows.
std::size_t EchoAt(const std::string& screen, const std::string& prompt, const std::string& line,
                   std::size_t from) {
  const std::size_t found = screen.find(prompt + line + "\n", from);
  if (found == std::string::npos) Fail("the echo of a typed line is not in the screen: " + line);
  return found + prompt.size();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/// Writes the piece screen[from, to), whose first `echo` bytes are the echo of a typed line.
/// Returns the number of numbers the piece shows.
std::size_t WritePiece(std::ofstream& script, const std::string& screen, std::size_t from,
                       std::size_t to, std::size_t echo) {
  const std::string_view text(screen.data() + from, to - from);
  const std::vector<float> numbers = ShownNumbers(text.substr(std::min(echo, text.size())));
  const PieceHeader header{text.size(), numbers.size()};
  script.write(reinterpret_cast<const char*>(&header), sizeof header);
  script.write(reinterpret_cast<const char*>(numbers.data()),
               static_cast<std::streamsize>(numbers.size() * sizeof(float)));
  script.write(text.data(), static_cast<std::streamsize>(text.size()));
  return numbers.size();
}

}  // namespace

void Fail(std::string_view message) {
  const std::string line = "bench_floor: " + std::string(message) + "\n";
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, line.data(), line.size());
  _exit(1);
}

std::vector<float> ShownNumbers(std::string_view text) {
  static const std::regex kNumber(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([Ee][+-]?[0-9]+)?)");
  std::vector<float> numbers;
  for (std::size_t at = 0; at < text.size();) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    const std::string_view word = text.substr(at, end - at);
    // Only words that start as a number can be one; the rest skip the expression.
    if (!word.empty() && (std::string_view("+-.0123456789").find(word[0]) != word.npos) &&
        std::regex_match(word.begin(), word.end(), kNumber)) {
      numbers.push_back(std::strtof(std::string(word).c_str(), nullptr));
    }
    at = end;
  }
  return numbers;
}

ScriptSize PrepareScript(const std::string& prompt, const char* screen_path, const char* typed_path,
                         const char* script_path) {
  const std::string screen = Slurp(screen_path);
  std::ofstream script(script_path, std::ios::binary | std::ios::trunc);
  std::size_t written = 0;
  std::size_t echo_end = 0;
  std::size_t echo = 0;
  ScriptSize size;
  for (const std::string& line : TypedLines(Slurp(typed_path))) {
    const std::size_t cut = EchoAt(screen, prompt, line, echo_end);
    size.numbers += WritePiece(script, screen, written, cut, echo);
    ++size.pieces;
    written = cut;
    echo = line.size() + 1;
    echo_end = cut + echo;
  }
  size.numbers += WritePiece(script, screen, written, screen.size(), echo);
  ++size.pieces;
  if (!script.flush()) Fail(std::string("cannot write ") + script_path);
  return size;
}

}  // namespace bench
