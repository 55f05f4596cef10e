// The floor of the whole-session benchmark: the least a console program can do for a session.
// It reads the typed lines one by one from stdin and writes the bytes that the real program
// wrote for them (its recorded screen), with the programs' rule for output: buffered, and
// written before each read(2) of stdin, when the buffer holds 64 KiB, and at the end.
//
//   bench_floor --prepare PROMPT RECORDED_SCREEN TYPED_LINES SCRIPT
//       cuts the recorded screen in front of the echo of each typed line, which follows the
//       end of its prompt, PROMPT ("? " for an entry), and writes the pieces, each with the
//       numbers it shows, to SCRIPT, and prints "PIECES NUMBERS" (done once, not timed; see
//       floor_script.h)
//   bench_floor [--exact] [--anchor DIGITS] SCRIPT < TYPED_LINES
//       the floor itself: the first piece of the script goes into the output buffer, then for
//       each typed line the line is taken from stdin and the next piece goes into the buffer.
//       With --anchor each piece's numbers are first formatted with snprintf("%.<DIGITS>g")
//       into a scratch buffer: the floor plus what a straightforward program spends on its
//       number displays.
//
// Like the console kit, the floor reads stdin in blocks of 4096 bytes, so that the lines a
// block delivers are taken without a read (and without a write) each. With --exact it reads as
// the kit does for a program that leaves the rest of stdin to a command it runs (mwmult): a
// regular file still in blocks, with the offset set back to the end of the last line taken
// when the floor ends, anything else one byte per read.
// The script is mapped, not read: a program holds its texts in its own mapped image, and
// reads of the script would cost the floor a system call and a copy per block that no program
// pays. The pages behind the piece being taken are dropped every 64 KiB, so that the floor's
// memory does not grow with the length of the session: a program does not hold its whole
// screen either. The output buffer grows as a program's does, so that only the pages that are
// filled count in the floor's resident set.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

constexpr std::size_t kDropBehind = 1 << 16;
constexpr std::size_t kInputBlock = 4096;
constexpr std::size_t kFlushSize = 1 << 16;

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

/// The mapped script and how far it has been taken.
struct Script {
  const char* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;       ///< the next byte to take
  std::size_t dropped = 0;  ///< the pages before this offset are dropped
};

/// Maps the script at `path`; the process ends when it cannot.
Script MapScript(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0) Fail(std::string("cannot open ") + path);
  Script script;
  script.size = static_cast<std::size_t>(status.st_size);
  if (script.size > 0) {
    void* map = mmap(nullptr, script.size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) Fail(std::string("cannot map ") + path);
    script.data = static_cast<const char*>(map);
  }
  close(fd);
  return script;
}

/// The next `count` bytes of the script; the process ends when the script ends first.
const char* Take(Script& script, std::size_t count) {
  if (script.size - script.at < count) Fail("the script ends inside a piece");
  const char* bytes = script.data + script.at;
  script.at += count;
  return bytes;
}

/// Drops the pages of the script before the one being taken, every kDropBehind bytes.
void DropBehind(Script& script) {
  if (script.at - script.dropped < kDropBehind) return;
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t end = script.at / page * page;
  madvise(const_cast<char*>(script.data) + script.dropped, end - script.dropped, MADV_DONTNEED);
  script.dropped = end;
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

/// Formats each of `numbers` with "%.<digits>g" into a scratch buffer and feeds the sink.
void FormatNumbers(const std::vector<float>& numbers, int digits) {
  char scratch[64];
  unsigned sum = 0;
  for (const float x : numbers) {
    const int n = std::snprintf(scratch, sizeof scratch, "%.*g", digits, static_cast<double>(x));
    sum += static_cast<unsigned>(n) + static_cast<unsigned char>(scratch[0]);
  }
  g_formatted_sink = g_formatted_sink + sum;
}

/// Moves the piece that `header` begins into the pending output, its numbers formatted first
/// when `anchor_digits` > 0.
void TakePiece(Script& script, const bench::PieceHeader& header, std::vector<float>& numbers,
               int anchor_digits) {
  const char* stored = Take(script, header.numbers * sizeof(float));
  if (anchor_digits > 0 && header.numbers > 0) {
    numbers.resize(header.numbers);
    std::memcpy(numbers.data(), stored, header.numbers * sizeof(float));
    FormatNumbers(numbers, anchor_digits);
  }
  g_pending.append(Take(script, header.bytes), header.bytes);
  if (g_pending.size() >= kFlushSize) Flush();
  DropBehind(script);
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
  Script script = MapScript(script_path);
  const bool give_back = mode == InputMode::Exact && StdinSeekable();
  const bool bytewise = mode == InputMode::Exact && !give_back;
  Reader typed{std::make_unique_for_overwrite<char[]>(kInputBlock), 0, 0,
               bytewise ? 1 : kInputBlock};
  std::vector<float> numbers;
  bool input_open = true;
  for (bool first = true; script.at < script.size; first = false) {
    bench::PieceHeader header;
    std::memcpy(&header, Take(script, sizeof header), sizeof header);
    if (!first && input_open) input_open = ReadTypedLine(typed);
    TakePiece(script, header, numbers, anchor_digits);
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
  if (args.size() == 5 && args[0] == "--prepare") {
    const bench::ScriptSize size = bench::PrepareScript(argv[2], argv[3], argv[4], argv[5]);
    std::printf("%zu %zu\n", size.pieces, size.numbers);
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
      "usage: bench_floor --prepare PROMPT RECORDED_SCREEN TYPED_LINES SCRIPT\n"
      "       bench_floor [--exact] [--anchor DIGITS] SCRIPT < TYPED_LINES");
}
