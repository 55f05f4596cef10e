// The floor of the whole-session benchmark: the least a console program can do for a session.
// It reads the typed lines one by one from stdin and writes the bytes that the real program
// wrote for them (a recorded screen), flushing before each read as the programs must.
//
//   floor RECORDED_SCREEN TYPED_LINES < TYPED_LINES
//
// The recorded screen is cut in front of the echo of each typed line: before the read of a
// line, everything up to its echo is written (the prompt); the echo goes out with the next
// piece, as a program's buffered output does.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Slurp(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Where the echo of each typed line starts in the screen.
std::vector<std::size_t> CutPoints(const std::string& screen, const std::string& typed) {
  std::vector<std::size_t> cuts;
  std::size_t at = 0;
  std::istringstream lines(typed);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t echo = screen.find(line + "\n", at);
    if (echo != std::string::npos) at = echo;
    cuts.push_back(at);
    if (echo != std::string::npos) at += line.size() + 1;
  }
  return cuts;
}

void WriteAll(const std::string& bytes, std::size_t from, std::size_t to) {
  while (from < to) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + from, to - from);
    if (n <= 0) std::exit(1);
    from += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: floor RECORDED_SCREEN TYPED_LINES < TYPED_LINES\n";
    return 2;
  }
  const std::string screen = Slurp(argv[1]);
  const std::vector<std::size_t> cuts = CutPoints(screen, Slurp(argv[2]));
  std::size_t written = 0;
  char* line = nullptr;
  std::size_t capacity = 0;
  for (std::size_t cut : cuts) {
    WriteAll(screen, written, cut);
    written = cut;
    if (getline(&line, &capacity, stdin) <= 0) break;
  }
  WriteAll(screen, written, screen.size());
  std::free(line);
  return 0;
}
