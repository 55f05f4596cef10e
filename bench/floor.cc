// The floor of the whole-session benchmark: the least a console program can do for a session.
// It reads the typed lines one by one from stdin and writes the bytes that the real program
// wrote for them (its recorded screen), flushing before each read as the programs must.
//
//   bench_floor --prepare PROMPT RECORDED_SCREEN TYPED_LINES SCRIPT
//       cuts the recorded screen in front of the echo of each typed line, which follows the
//       end of its prompt, PROMPT ("? " for an entry), and writes the pieces to SCRIPT (done
//       once, not timed)
//   bench_floor [--exact] SCRIPT < TYPED_LINES
//       the floor itself: before the read of each typed line it writes the next piece of the
//       script in one write (the prompt, and the echo of the line before it, as a program's
//       buffered output does), and after the last read the rest.
//
// Like the console kit, the floor reads stdin in blocks of 4096 bytes; with --exact it reads
// one byte at a time, as a program must that leaves the rest of stdin to a command it runs
// (mwmult). The script is streamed through a 16 KiB buffer, so that the floor's memory does
// not grow with the length of the session: a program does not hold its whole screen either.
// The buffers are left uninitialised, so that only the pages that the reads fill count in the
// floor's resident set, as with a program's buffers.
// Script format: for each piece its length (8 bytes, host order), then its bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kScriptBlock = 1 << 14;
constexpr std::size_t kInputBlock = 4096;

[[noreturn]] void Fail(std::string_view message) {
  const std::string line = "bench_floor: " + std::string(message) + "\n";
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, line.data(), line.size());
  _exit(1);
}

void WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("cannot write");
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

// ---- Preparation -------------------------------------------------------------------------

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

void WritePiece(std::ofstream& script, const std::string& screen, std::size_t from,
                std::size_t to) {
  const std::uint64_t size = to - from;
  script.write(reinterpret_cast<const char*>(&size), sizeof size);
  script.write(screen.data() + from, static_cast<std::streamsize>(size));
}

int Prepare(const std::string& prompt, const char* screen_path, const char* typed_path,
            const char* script_path) {
  const std::string screen = Slurp(screen_path);
  std::ofstream script(script_path, std::ios::binary | std::ios::trunc);
  std::size_t written = 0;
  std::size_t echo_end = 0;
  for (const std::string& line : TypedLines(Slurp(typed_path))) {
    const std::size_t cut = EchoAt(screen, prompt, line, echo_end);
    WritePiece(script, screen, written, cut);
    written = cut;
    echo_end = cut + line.size() + 1;
  }
  WritePiece(script, screen, written, screen.size());
  if (!script.flush()) Fail(std::string("cannot write ") + script_path);
  return 0;
}

// ---- The floor ---------------------------------------------------------------------------

/// A file read through a buffer of its own.
struct Reader {
  int fd = -1;
  std::unique_ptr<char[]> buffer;
  std::size_t at = 0;
  std::size_t size = 0;
  std::size_t block = 0;  ///< bytes asked for by one read
};

/// Refills the buffer; false at the end of the file.
bool Refill(Reader& in) {
  ssize_t n;
  do {
    n = read(in.fd, in.buffer.get(), in.block);
  } while (n < 0 && errno == EINTR);
  in.at = 0;
  in.size = n > 0 ? static_cast<std::size_t>(n) : 0;
  return n > 0;
}

/// Appends `count` bytes of the reader to `out`; false when the file ends first.
bool Take(Reader& in, std::size_t count, std::string& out) {
  while (count > 0) {
    if (in.at == in.size && !Refill(in)) return false;
    const std::size_t part = std::min(count, in.size - in.at);
    out.append(in.buffer.get() + in.at, part);
    in.at += part;
    count -= part;
  }
  return true;
}

/// The next piece of the script; false after the last.
bool NextPiece(Reader& script, std::string& piece) {
  piece.clear();
  if (!Take(script, sizeof(std::uint64_t), piece)) return false;
  std::uint64_t size = 0;
  std::memcpy(&size, piece.data(), sizeof size);
  piece.clear();
  if (!Take(script, size, piece)) Fail("the script ends inside a piece");
  return true;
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

int Floor(const char* script_path, bool exact) {
  Reader script{open(script_path, O_RDONLY), std::make_unique_for_overwrite<char[]>(kScriptBlock),
                0, 0, kScriptBlock};
  if (script.fd < 0) Fail(std::string("cannot open ") + script_path);
  Reader typed{STDIN_FILENO, std::make_unique_for_overwrite<char[]>(kInputBlock), 0, 0,
               exact ? 1 : kInputBlock};
  std::string piece;
  bool input_open = true;
  for (bool first = true; NextPiece(script, piece); first = false) {
    if (!first && input_open) input_open = ReadTypedLine(typed);
    WriteAll(STDOUT_FILENO, piece.data(), piece.size());
  }
  close(script.fd);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 5 && args[0] == "--prepare") {
    return Prepare(argv[2], argv[3], argv[4], argv[5]);
  }
  if (args.size() == 1 && args[0] != "--prepare") return Floor(argv[1], false);
  if (args.size() == 2 && args[0] == "--exact") return Floor(argv[2], true);
  Fail(
      "usage: bench_floor --prepare PROMPT RECORDED_SCREEN TYPED_LINES SCRIPT\n"
      "       bench_floor [--exact] SCRIPT < TYPED_LINES");
}
