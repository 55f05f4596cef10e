// Runs one transcript case: the real program in a fresh temporary directory, the case's typed
// lines on its stdin (a pipe), its whole stdout and stderr compared with the expected screen,
// and its exit status checked.
//
//   transcript_runner PROGRAM CASE [--print]
//
// A case is UTF-8 text in sections that start with a marker line:
//   ==== stdin            the typed lines (converted to CP866)
//   ==== stdout           the expected screen (the program's CP866 output is converted back)
//   ==== stderr           the expected error output (optional; empty when absent)
//   ==== file NAME        a file written byte for byte into the working directory
//   ==== status N         the expected exit status
// Lines before the first marker are comments. " noeol" after a marker means that the last
// line of the section has no line end. --print shows what the program wrote instead.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "console/encoding.h"
#include "console/text.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_directory.h"

using test_support::InputFrom;
using test_support::RequestFor;
using test_support::RunProgram;
using test_support::RunRequest;
using test_support::RunResult;
using test_support::ScratchDirectory;

using kit::Cp866ToUtf8;
using kit::TerminalIsUtf8;
using kit::Utf8ToCp866;

namespace {

constexpr int kTimeLimitSeconds = 10;

/// One transcript case as read from its file.
struct Case {
  std::string stdin_text;
  std::string stdout_text;
  std::string stderr_text;
  std::map<std::string, std::string> files;
  int status = 0;
  bool has_status = false;
};

[[noreturn]] void Die(const std::string& message) {
  std::cerr << "transcript_runner: " << message << "\n";
  std::exit(2);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Die("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Splits a case file into its sections.
Case ParseCase(const std::string& text) {
  Case result;
  std::string* section = nullptr;
  bool noeol = false;
  auto close = [&] {
    if (section != nullptr && noeol && !section->empty() && section->back() == '\n')
      section->pop_back();
  };
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("==== ", 0) != 0) {
      if (section != nullptr) *section += line + "\n";
      continue;
    }
    close();
    std::string marker = line.substr(5);
    noeol = marker.size() >= 6 && marker.compare(marker.size() - 6, 6, " noeol") == 0;
    if (noeol) marker.resize(marker.size() - 6);
    if (marker == "stdin")
      section = &result.stdin_text;
    else if (marker == "stdout")
      section = &result.stdout_text;
    else if (marker == "stderr")
      section = &result.stderr_text;
    else if (marker.rfind("file ", 0) == 0)
      section = &result.files[marker.substr(5)];
    else if (marker.rfind("status ", 0) == 0) {
      result.status = std::atoi(marker.c_str() + 7);
      result.has_status = true;
      section = nullptr;
    } else {
      Die("unknown section marker: " + line);
    }
  }
  close();
  if (!result.has_status) Die("the case has no \"==== status N\" line");
  return result;
}

// The lines of a text, each closed one shown with its line end as "\n".
std::vector<std::string> SplitLines(const std::string& text) {
  const std::vector<std::string_view> parts = kit::Split(text, '\n');
  std::vector<std::string> lines;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) lines.push_back(std::string(parts[i]) + "\\n");
  if (!parts.back().empty()) lines.emplace_back(parts.back());
  return lines;
}

/// A line-by-line diff (longest common subsequence); each line is shown with its line end
/// as "\n" so that trailing blanks can be seen.
void PrintDiff(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> a = SplitLines(expected), b = SplitLines(actual);
  std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;) {
      common[i][j] =
          a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      std::cout << "  " << a[i++] << "\n";
      ++j;
    } else if (j < b.size() && (i == a.size() || common[i][j + 1] >= common[i + 1][j])) {
      std::cout << "+ " << b[j++] << "\n";
    } else {
      std::cout << "- " << a[i++] << "\n";
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Die("usage: transcript_runner PROGRAM CASE [--print]");
  const std::string program = std::filesystem::absolute(argv[1]).string();
  const bool print = argc > 3 && std::string(argv[3]) == "--print";
  const Case expected = ParseCase(ReadFile(argv[2]));
  // A UTF-8 build of the programs speaks the cases' own encoding; a CP866 build is converted.
  const bool utf8 = TerminalIsUtf8();
  std::string input = utf8 ? expected.stdin_text : std::string();
  if (!utf8 && !Utf8ToCp866(expected.stdin_text, &input))
    Die("the typed lines hold a character that CP866 lacks");
  RunResult run;
  {
    const ScratchDirectory directory;
    for (const auto& [name, content] : expected.files) directory.Write(name, content);
    RunRequest request = RequestFor(program, directory.path(), input);
    request.input_from = InputFrom::Pipe;
    request.limit = std::chrono::seconds(kTimeLimitSeconds);
    run = RunProgram(request);
  }
  if (!run.started) Die("cannot start " + program);
  const int status = run.exited ? run.status : -run.signal;
  const std::string screen = utf8 ? run.out : Cp866ToUtf8(run.out);
  const std::string errors = utf8 ? run.err : Cp866ToUtf8(run.err);
  if (print) {
    std::cout << "==== stdout\n"
              << screen << "==== stderr\n"
              << errors << "==== status " << status << "\n";
    return 0;
  }
  bool ok = true;
  if (run.timed_out)
    std::cout << "the program did not end within " << kTimeLimitSeconds << " s\n", ok = false;
  if (screen != expected.stdout_text)
    std::cout << "stdout differs (- expected, + actual):\n",
        PrintDiff(expected.stdout_text, screen), ok = false;
  if (errors != expected.stderr_text)
    std::cout << "stderr differs (- expected, + actual):\n",
        PrintDiff(expected.stderr_text, errors), ok = false;
  if (status != expected.status)
    std::cout << "exit status " << status << ", expected " << expected.status << "\n", ok = false;
  return ok ? 0 : 1;
}
