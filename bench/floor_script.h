// The script of the floor program: a recorded screen cut into the pieces written between the
// reads of the typed lines, held as a table of its distinct pieces (each with the numbers that
// its text shows) and the sequence in which the screen shows them.
//
// Format (host order): a ScriptHeader; then for each distinct piece a PieceHeader, `numbers`
// floats (the values of the numbers the piece shows, in the order they appear) and `bytes`
// bytes of the screen; then `sequence` SequenceEntry values, one for each piece of the screen
// in turn.
#ifndef BENCH_FLOOR_SCRIPT_H_
#define BENCH_FLOOR_SCRIPT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

/// What a script starts with.
struct ScriptHeader {
  std::uint64_t distinct = 0;  ///< pieces in the table
  std::uint64_t sequence = 0;  ///< pieces of the screen, one more than the typed lines
};

/// What precedes the numbers and the bytes of a piece in the table.
struct PieceHeader {
  std::uint64_t bytes = 0;    ///< length of the piece's screen text
  std::uint64_t numbers = 0;  ///< how many floats follow the header
};

/// A piece of the screen in the sequence: its place in the table, and where within it the
/// program wrote its output because its buffer was full.
/// Four bytes, so that the sequence of a long session touches few pages of the floor's memory.
struct SequenceEntry {
  std::uint16_t index = 0;  ///< the piece in the table
  std::uint16_t cut = 0;    ///< write the output after this many bytes of the piece; 0: not
};

/// The numbers that a program computes and `text` shows: the words between blanks (space,
/// tab, CR, LF or the ends of `text`) that are, as a whole, an optional sign, digits with an
/// optional point (or a point and digits), and an optional E or e with an optional sign and
/// digits; each as the float nearest to it. A word that begins a line and is followed by " - "
/// is the number of a menu's item, fixed text, and is not counted.
std::vector<float> ShownNumbers(std::string_view text);

/// How much a script holds.
struct ScriptSize {
  std::size_t pieces = 0;    ///< pieces of the screen, one more than the typed lines
  std::size_t distinct = 0;  ///< distinct pieces, the table's size
  std::size_t numbers = 0;   ///< numbers of all the pieces of the screen
};

/// The files a script is made from.
struct RecordedSession {
  const char* screen = nullptr;  ///< the program's screen
  const char* typed = nullptr;   ///< the typed lines
  const char* calls = nullptr;   ///< the program's calls on stdin and stdout (bench/calls.sh)
};

/// Cuts the recorded screen in front of the echo of each typed line (the echo follows the end
/// of its prompt, `prompt`) and writes the table of distinct pieces, with the numbers that
/// each shows outside the echo at its start, and the sequence of the screen's pieces with the
/// ends of the program's writes, to `script_path`. Ends the process with a message when the
/// screen does not hold an echo, its writes do not add up to it, or a file fails.
ScriptSize PrepareScript(const std::string& prompt, const RecordedSession& session,
                         const char* script_path);

/// Writes "bench_floor: <message>" on stderr and ends the process with status 1.
[[noreturn]] void Fail(std::string_view message);

}  // namespace bench

#endif  // BENCH_FLOOR_SCRIPT_H_
