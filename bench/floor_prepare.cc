// The preparation of a floor script (done once before the timing, not timed).
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <map>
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

/// True when the word text[at, end) is the number of a menu's item: it begins a line and " - "
/// follows it.
bool IsMenuNumber(std::string_view text, std::size_t at, std::size_t end) {
  return (at == 0 || text[at - 1] == '\n') && text.substr(end, 3) == " - ";
}

/// A piece of the screen: its text, whose first `echo` bytes are the echo of a typed line.
struct Piece {
  std::string text;
  std::size_t echo = 0;
  auto operator<=>(const Piece&) const = default;
};

/// The distinct pieces of a screen in the order they first appear, and the screen's sequence.
struct PieceTable {
  std::vector<Piece> distinct;
  std::map<Piece, std::uint16_t> index;
  std::vector<SequenceEntry> sequence;
  std::size_t numbers = 0;  ///< numbers of the sequence's pieces
};

/// The ends of the program's writes to stdout, as offsets of its screen, from its calls.
std::vector<std::size_t> WriteEnds(const std::string& calls) {
  std::vector<std::size_t> ends;
  std::size_t written = 0;
  std::istringstream lines(calls);
  std::string call;
  std::string fd;
  std::string asked;
  long long result = 0;
  while (lines >> call >> fd >> asked >> result) {
    if (call != "write" || fd != "1") continue;
    if (result <= 0) Fail("a recorded write failed");
    written += static_cast<std::size_t>(result);
    ends.push_back(written);
  }
  return ends;
}

/// The cut of screen[from, to) at the one write end within (from, to], 0 if none.
std::uint16_t CutOf(const std::vector<std::size_t>& ends, std::size_t from, std::size_t to) {
  const auto first = std::upper_bound(ends.begin(), ends.end(), from);
  if (first == ends.end() || *first > to) return 0;
  if (first + 1 != ends.end() && *(first + 1) <= to) Fail("two writes end inside one piece");
  if (*first - from > UINT16_MAX) Fail("a write ends too far into a piece");
  return static_cast<std::uint16_t>(*first - from);
}

/// Adds screen[from, to) to the sequence, and to the table when it is new.
void AddPiece(PieceTable& table, const std::string& screen, std::size_t from, std::size_t to,
              std::size_t echo, const std::vector<std::size_t>& ends) {
  Piece piece{screen.substr(from, to - from), echo};
  const std::string_view text(piece.text);
  table.numbers += ShownNumbers(text.substr(std::min(echo, text.size()))).size();
  if (table.distinct.size() > UINT16_MAX) Fail("too many distinct pieces");
  const auto [at, added] =
      table.index.try_emplace(piece, static_cast<std::uint16_t>(table.distinct.size()));
  if (added) table.distinct.push_back(std::move(piece));
  table.sequence.push_back({at->second, CutOf(ends, from, to)});
}

/// Writes the table and the sequence in the script's format.
void WriteTable(std::ofstream& script, const PieceTable& table) {
  const ScriptHeader header{table.distinct.size(), table.sequence.size()};
  script.write(reinterpret_cast<const char*>(&header), sizeof header);
  for (const Piece& piece : table.distinct) {
    const std::string_view text(piece.text);
    const std::vector<float> numbers = ShownNumbers(text.substr(std::min(piece.echo, text.size())));
    const PieceHeader piece_header{text.size(), numbers.size()};
    script.write(reinterpret_cast<const char*>(&piece_header), sizeof piece_header);
    script.write(reinterpret_cast<const char*>(numbers.data()),
                 static_cast<std::streamsize>(numbers.size() * sizeof(float)));
    script.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  script.write(reinterpret_cast<const char*>(table.sequence.data()),
               static_cast<std::streamsize>(table.sequence.size() * sizeof(SequenceEntry)));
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
        !IsMenuNumber(text, at, end) && std::regex_match(word.begin(), word.end(), kNumber)) {
      numbers.push_back(std::strtof(std::string(word).c_str(), nullptr));
    }
    at = end;
  }
  return numbers;
}

ScriptSize PrepareScript(const std::string& prompt, const RecordedSession& session,
                         const char* script_path) {
  const std::string screen = Slurp(session.screen);
  const std::vector<std::size_t> ends = WriteEnds(Slurp(session.calls));
  if (ends.empty() || ends.back() != screen.size()) Fail("the writes do not add up to the screen");
  PieceTable table;
  std::size_t written = 0;
  std::size_t echo_end = 0;
  std::size_t echo = 0;
  for (const std::string& line : TypedLines(Slurp(session.typed))) {
    const std::size_t cut = EchoAt(screen, prompt, line, echo_end);
    AddPiece(table, screen, written, cut, echo, ends);
    written = cut;
    echo = line.size() + 1;
    echo_end = cut + echo;
  }
  AddPiece(table, screen, written, screen.size(), echo, ends);
  std::ofstream script(script_path, std::ios::binary | std::ios::trunc);
  WriteTable(script, table);
  if (!script.flush()) Fail(std::string("cannot write ") + script_path);
  return {table.sequence.size(), table.distinct.size(), table.numbers};
}

}  // namespace bench
