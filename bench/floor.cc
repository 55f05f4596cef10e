// The floor of the whole-session benchmark: the least a console program can do for a session.
// It reads the typed lines one by one from stdin and writes the bytes that the real program
// wrote for them (its recorded screen), with the programs' rule for output: buffered, and
// written before each read(2) of stdin, when the buffer holds 64 KiB, and at the end. Where the
// program's buffer came to 64 KiB is taken from its recorded writes: the floor's pieces are
// larger than the program's appends of texts and numbers, so it cannot find that out itself.
//
//   bench_floor --prepare PROMPT RECORDED_SCREEN TYPED_LINES RECORDED_CALLS SCRIPT
//       cuts the recorded screen in front of the echo of each typed line, which follows the
//       end of its prompt, PROMPT ("? " for an entry), and writes the table of the distinct
//       pieces, each with the numbers it shows, and the sequence of the screen's pieces to
//       SCRIPT, with the places where the program wrote its output because its buffer was
//       full (the ends of its writes, RECORDED_CALLS, from bench/calls.sh); prints "PIECES
//       DISTINCT NUMBERS" (done once, not timed; see floor_script.h)
//   bench_floor [--exact] [--anchor DIGITS] SCRIPT < TYPED_LINES
//       the floor itself: the first piece of the sequence goes into the output buffer, then
//       for each typed line the line is taken from stdin and the next piece goes into the
//       buffer; the output is written where the program's buffer was full, before each
//       read(2) of stdin and at the end. With --anchor each piece's numbers are first formatted with
//       snprintf("%.<DIGITS>g") into a scratch buffer: the floor plus what a straightforward
//       program spends on formatting the numbers it computes.
//
// Like the console kit, the floor reads stdin in blocks of 4096 bytes, so that the lines a
// block delivers are taken without a read (and without a write) each. With --exact it reads as
// the kit does for a program that leaves the rest of stdin to a command it runs (mwmult): a
// regular file still in blocks, with the offset set back to the end of the last line taken
// when the floor ends, anything else one byte per read. So the floor makes the very read(2),
// write(2) and lseek(2) calls on stdin and stdout that the program makes, with the same bytes
// (bench/floor_test.sh checks both).
// The script is mapped, not read: a program holds its texts in its own mapped image. Its
// distinct pieces are few (a program's texts and the values it shows), so the floor touches
// about as many pages of text as a program does, and only the sequence grows with the
// session's length (4 bytes a piece). The output buffer grows as a program's does, so that
// only the pages that are filled count in the floor's resident set.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/floor_script.h"

namespace {

using bench::Fail;

constexpr std::size_t kInputBlock = 4096;

/// The output not yet written, as a program's screen buffer.
std::string g_pending;

/// Where the anchor's formatting goes, so that the compiler keeps it.
volatile unsigned g_formatted_sink = 0;

void WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("cannot write");
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

/// Writes the pending output in one write, if there is any.
void Flush() {
  if (g_pending.empty()) return;
  WriteAll(STDOUT_FILENO, g_pending.data(), g_pending.size());
  g_pending.clear();
}

/// Stdin, read through a buffer of its own.
struct Reader {
  std::unique_ptr<char[]> buffer;
  std::size_t at = 0;
  std::size_t size = 0;
  std::size_t block = 0;  ///< bytes asked for by one read
};

/// Writes the pending output, then refills the buffer; false at the end of stdin.
bool Refill(Reader& in) {
  Flush();
  ssize_t n;
  do {
    n = read(STDIN_FILENO, in.buffer.get(), in.block);
  } while (n < 0 && errno == EINTR);
  in.at = 0;
  in.size = n > 0 ? static_cast<std::size_t>(n) : 0;
  return n > 0;
}

/// A piece of the table: its text and the numbers it shows (unaligned floats).
struct TablePiece {
  const char* text = nullptr;
  std::size_t bytes = 0;
  const char* numbers = nullptr;
  std::size_t count = 0;
};

/// The mapped script: the table of distinct pieces and the sequence of the screen's pieces.
struct Script {
  std::vector<TablePiece> table;
  const char* sequence = nullptr;  ///< unaligned bench::SequenceEntry values
  std::size_t pieces = 0;
};

/// Reads the script's parts in turn from its mapped bytes.
struct Cursor {
  const char* at;
  const char* end;
  /// The next `count` bytes; the process ends when the script ends first.
  const char* Take(std::size_t count) {
    if (static_cast<std::size_t>(end - at) < count) Fail("the script ends inside a part");
    const char* bytes = at;
    at += count;
    return bytes;
  }
};

/// The bytes of the file at `path`, mapped; the process ends when it cannot.
std::string_view MapFile(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0) Fail(std::string("cannot open ") + path);
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size == 0) Fail(std::string("empty script ") + path);
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (map == MAP_FAILED) Fail(std::string("cannot map ") + path);
  close(fd);
  return {static_cast<const char*>(map), size};
}

/// The script at `path`, mapped, with its table indexed.
Script MapScript(const char* path) {
  const std::string_view bytes = MapFile(path);
  Cursor cursor{bytes.data(), bytes.data() + bytes.size()};
  bench::ScriptHeader header;
  std::memcpy(&header, cursor.Take(sizeof header), sizeof header);
  Script script;
  script.table.reserve(header.distinct);
  for (std::uint64_t i = 0; i < header.distinct; ++i) {
    bench::PieceHeader piece;
    std::memcpy(&piece, cursor.Take(sizeof piece), sizeof piece);
    TablePiece entry;
    entry.count = piece.numbers;
    entry.numbers = cursor.Take(piece.numbers * sizeof(float));
    entry.bytes = piece.bytes;
    entry.text = cursor.Take(piece.bytes);
    script.table.push_back(entry);
  }
  script.pieces = header.sequence;
  script.sequence = cursor.Take(header.sequence * sizeof(bench::SequenceEntry));
  if (cursor.at != cursor.end) Fail("the script goes on after its sequence");
  return script;
}

/// The entry at position `at` of the sequence; the process ends at an index outside the table.
bench::SequenceEntry EntryAt(const Script& script, std::size_t at) {
  bench::SequenceEntry entry;
  std::memcpy(&entry, script.sequence + at * sizeof entry, sizeof entry);
  if (entry.index >= script.table.size()) Fail("an index of the sequence is outside the table");
  return entry;
}

/// Reads one typed line up to its line end; false at the end of input.
bool ReadTypedLine(Reader& in) {
  bool any = false;
  for (;;) {
    if (in.at == in.size && !Refill(in)) return any;
    any = true;
    const char* start = in.buffer.get() + in.at;
    const void* end = std::memchr(start, '\n', in.size - in.at);
    if (end != nullptr) {
      in.at += static_cast<std::size_t>(static_cast<const char*>(end) - start) + 1;
      return true;
    }
    in.at = in.size;
  }
}

/// Formats each of the piece's numbers with "%.<digits>g" into a scratch buffer and feeds
/// the sink.
void FormatNumbers(const TablePiece& piece, int digits) {
  char scratch[64];
  unsigned sum = 0;
  for (std::size_t i = 0; i < piece.count; ++i) {
    float x = 0;
    std::memcpy(&x, piece.numbers + i * sizeof x, sizeof x);
    const int n = std::snprintf(scratch, sizeof scratch, "%.*g", digits, static_cast<double>(x));
    sum += static_cast<unsigned>(n) + static_cast<unsigned char>(scratch[0]);
  }
  g_formatted_sink = g_formatted_sink + sum;
}

/// Moves the piece of `entry` into the pending output, written at its cut, its numbers
/// formatted first when `anchor_digits` > 0.
void TakePiece(const Script& script, const bench::SequenceEntry& entry, int anchor_digits) {
  const TablePiece& piece = script.table[entry.index];
  if (anchor_digits > 0) FormatNumbers(piece, anchor_digits);
  if (entry.cut == 0) {
    g_pending.append(piece.text, piece.bytes);
    return;
  }
  g_pending.append(piece.text, entry.cut);
  Flush();
  g_pending.append(piece.text + entry.cut, piece.bytes - entry.cut);
}

/// How the floor reads stdin.
enum class InputMode {
  Blocks,  ///< blocks of 4096 bytes, as the kit reads for mwstage and hfstage
  Exact,   ///< as the kit reads for mwmult: blocks from a regular file (given back), else bytes
};

/// True when stdin is a regular file whose offset can be set, as the kit tests it.
bool StdinSeekable() {
  struct stat status {};
  return fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode) &&
         lseek(STDIN_FILENO, 0, SEEK_CUR) >= 0;
}

int Floor(const char* script_path, InputMode mode, int anchor_digits) {
  const Script script = MapScript(script_path);
  const bool give_back = mode == InputMode::Exact && StdinSeekable();
  const bool bytewise = mode == InputMode::Exact && !give_back;
  Reader typed{std::make_unique_for_overwrite<char[]>(kInputBlock), 0, 0,
               bytewise ? 1 : kInputBlock};
  bool input_open = true;
  for (std::size_t at = 0; at < script.pieces; ++at) {
    if (at > 0 && input_open) input_open = ReadTypedLine(typed);
    TakePiece(script, EntryAt(script, at), anchor_digits);
  }
  Flush();
  if (give_back && typed.at != typed.size) {
    lseek(STDIN_FILENO, -static_cast<off_t>(typed.size - typed.at), SEEK_CUR);
  }
  return 0;
}

/// The anchor's digits from the option's argument: 1 to 17, or the process ends.
int AnchorDigits(std::string_view text) {
  const int digits = std::atoi(std::string(text).c_str());
  if (digits < 1 || digits > 17) Fail("--anchor takes a number of digits from 1 to 17");
  return digits;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 6 && args[0] == "--prepare") {
    const bench::ScriptSize size =
        bench::PrepareScript(argv[2], bench::RecordedSession{argv[3], argv[4], argv[5]}, argv[6]);
    std::printf("%zu %zu %zu\n", size.pieces, size.distinct, size.numbers);
    return 0;
  }
  InputMode mode = InputMode::Blocks;
  int anchor_digits = 0;
  std::size_t at = 0;
  for (; at + 1 < args.size(); ++at) {
    if (args[at] == "--exact") {
      mode = InputMode::Exact;
    } else if (args[at] == "--anchor" && at + 2 < args.size()) {
      anchor_digits = AnchorDigits(args[++at]);
    } else {
      break;
    }
  }
  if (at + 1 == args.size() && !args[at].starts_with("--")) {
    return Floor(argv[at + 1], mode, anchor_digits);
  }
  Fail(
      "usage: bench_floor --prepare PROMPT RECORDED_SCREEN TYPED_LINES RECORDED_CALLS SCRIPT\n"
      "       bench_floor [--exact] [--anchor DIGITS] SCRIPT < TYPED_LINES");
}
