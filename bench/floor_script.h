// The script of the floor program: a recorded screen cut into the pieces written between the
// reads of the typed lines, each with the numbers that its text shows.
//
// Format, for each piece in turn: a PieceHeader (host order), then `numbers` floats (the values
// of the numbers the piece shows, in the order they appear), then `bytes` bytes of the screen.
#ifndef BENCH_FLOOR_SCRIPT_H_
#define BENCH_FLOOR_SCRIPT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

/// What precedes the numbers and the bytes of a piece in the script.
struct PieceHeader {
  std::uint64_t bytes = 0;    ///< length of the piece's screen text
  std::uint64_t numbers = 0;  ///< how many floats follow the header
};

/// The numbers `text` shows: the words between blanks (space, tab, CR, LF or the ends of
/// `text`) that are, as a whole, an optional sign, digits with an optional point (or a point
/// and digits), and an optional E or e with an optional sign and digits; each as the float
/// nearest to it.
std::vector<float> ShownNumbers(std::string_view text);

/// How much a script holds.
struct ScriptSize {
  std::size_t pieces = 0;   ///< pieces, one more than the typed lines
  std::size_t numbers = 0;  ///< numbers of all the pieces
};

/// Cuts the recorded screen at `screen_path` in front of the echo of each line of the typed
/// lines at `typed_path` (the echo follows the end of its prompt, `prompt`) and writes the
/// pieces, with the numbers that each shows outside the echo at its start, to `script_path`.
/// Ends the process with a message when the screen does not hold an echo or a file fails.
ScriptSize PrepareScript(const std::string& prompt, const char* screen_path, const char* typed_path,
                         const char* script_path);

/// Writes "bench_floor: <message>" on stderr and ends the process with status 1.
[[noreturn]] void Fail(std::string_view message);

}  // namespace bench

#endif  // BENCH_FLOOR_SCRIPT_H_
