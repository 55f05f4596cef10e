// Runs one transcript case: the real program in a fresh temporary directory, the case's typed
// lines on its stdin (a pipe), its whole stdout and stderr (pipes) compared with the expected
// screen, and its exit status checked.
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

using namespace kit;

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

/// What the program did.
struct Run {
  std::string stdout_bytes;
  std::string stderr_bytes;
  int status = -1;
  bool timed_out = false;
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
    if (section != nullptr && noeol && !section->empty() && section->back() == '\n') section->pop_back();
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
    if (marker == "stdin") section = &result.stdin_text;
    else if (marker == "stdout") section = &result.stdout_text;
    else if (marker == "stderr") section = &result.stderr_text;
    else if (marker.rfind("file ", 0) == 0) section = &result.files[marker.substr(5)];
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

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

/// Starts the program in `directory` with pipes on its three standard streams.
pid_t Start(const std::string& program, const std::string& directory, int fds[3]) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) Die("pipe failed");
  const pid_t child = fork();
  if (child < 0) Die("fork failed");
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (chdir(directory.c_str()) != 0) _exit(126);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  fds[0] = in[1];
  fds[1] = out[0];
  fds[2] = err[0];
  for (int i = 0; i < 3; ++i) SetNonBlocking(fds[i]);
  return child;
}

/// Feeds stdin and collects stdout and stderr until both close or the time limit passes.
Run Drive(pid_t child, int fds[3], const std::string& input) {
  Run run;
  std::size_t written = 0;
  if (input.empty()) close(fds[0]), fds[0] = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeLimitSeconds);
  while (fds[1] >= 0 || fds[2] >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timed_out = true;
      kill(child, SIGKILL);
      break;
    }
    pollfd polled[3] = {{fds[0], POLLOUT, 0}, {fds[1], POLLIN, 0}, {fds[2], POLLIN, 0}};
    if (poll(polled, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) Die("poll failed");
    if (fds[0] >= 0 && (polled[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t n = write(fds[0], input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN) written = input.size();
      if (written == input.size()) close(fds[0]), fds[0] = -1;
    }
    for (int i = 1; i <= 2; ++i) {
      if (fds[i] < 0 || (polled[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i], buffer, sizeof buffer);
      if (n > 0) (i == 1 ? run.stdout_bytes : run.stderr_bytes).append(buffer, static_cast<std::size_t>(n));
      if (n == 0 || (n < 0 && errno != EAGAIN)) close(fds[i]), fds[i] = -1;
    }
  }
  for (int fd : {fds[0], fds[1], fds[2]}) {
    if (fd >= 0) close(fd);
  }
  int status = 0;
  waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return run;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line + "\\n");
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

/// A line-by-line diff (longest common subsequence); each line is shown with its line end
/// as "\n" so that trailing blanks can be seen.
void PrintDiff(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> a = SplitLines(expected), b = SplitLines(actual);
  std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;) {
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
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

std::string MakeDirectory(const std::string& case_path) {
  std::string pattern = (std::filesystem::temp_directory_path() / "transcript.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) Die("cannot make a temporary directory for " + case_path);
  return pattern;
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
  if (!utf8 && !Utf8ToCp866(expected.stdin_text, &input)) Die("the typed lines hold a character that CP866 lacks");
  const std::string directory = MakeDirectory(argv[2]);
  for (const auto& [name, content] : expected.files) {
    std::ofstream(std::filesystem::path(directory) / name, std::ios::binary) << content;
  }
  int fds[3];
  signal(SIGPIPE, SIG_IGN);
  const Run run = Drive(Start(program, directory, fds), fds, input);
  std::filesystem::remove_all(directory);
  const std::string screen = utf8 ? run.stdout_bytes : Cp866ToUtf8(run.stdout_bytes);
  const std::string errors = utf8 ? run.stderr_bytes : Cp866ToUtf8(run.stderr_bytes);
  if (print) {
    std::cout << "==== stdout\n" << screen << "==== stderr\n" << errors << "==== status " << run.status << "\n";
    return 0;
  }
  bool ok = true;
  if (run.timed_out) std::cout << "the program did not end within " << kTimeLimitSeconds << " s\n", ok = false;
  if (screen != expected.stdout_text) std::cout << "stdout differs (- expected, + actual):\n", PrintDiff(expected.stdout_text, screen), ok = false;
  if (errors != expected.stderr_text) std::cout << "stderr differs (- expected, + actual):\n", PrintDiff(expected.stderr_text, errors), ok = false;
  if (run.status != expected.status) std::cout << "exit status " << run.status << ", expected " << expected.status << "\n", ok = false;
  return ok ? 0 : 1;
}
