#include "rfstage/plot.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "rfstage/number_text.h"

extern char** environ;

namespace rfstage {

namespace {

bool EndsWith(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = text[text.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// A gnuplot string in single quotes, where only the quote itself needs care ('' is one ').
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    if (c == '\n' || c == '\r') c = ' ';
    out += c;
  }
  return out + "'";
}

bool IsExecutable(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> TerminalFor(const std::string& output) {
  if (output.empty()) return "dumb";
  if (EndsWith(output, ".svg")) return "svg";
  if (EndsWith(output, ".png")) return "pngcairo";
  if (EndsWith(output, ".pdf")) return "pdfcairo";
  return {};
}

std::string FindGnuplot() {
  if (const char* chosen = std::getenv("RFSTAGE_GNUPLOT")) {
    return IsExecutable(chosen) ? std::string(chosen) : std::string();
  }
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/gnuplot";
    if (IsExecutable(candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    folders.remove_prefix(colon + 1);
  }
}

std::string ScriptHead(const PlotRequest& request, const std::string& terminal) {
  std::string script;
  // Sizes: characters for the text terminal, pixels for SVG and PNG, inches for PDF.
  if (terminal == "dumb") {
    script += "set terminal dumb size 100,30\n";
  } else if (terminal == "pdfcairo") {
    script += "set terminal pdfcairo size 9in,5.6in noenhanced\n";
  } else {
    script += "set terminal " + terminal + " size 900,560 noenhanced\n";
  }
  if (!request.output.empty()) script += "set output " + Quoted(request.output) + "\n";
  script += "set datafile missing '?'\n";
  script += "set xlabel " + Quoted(request.x_name) + " noenhanced\n";
  script += "set key noenhanced outside below\n";
  script += "set grid\n";
  // Room below and above the curves, so that marks on the axis (value 0) stay visible.
  script += "set offsets graph 0, 0, 0.05, 0.05\n";
  if (request.x_logarithmic) script += "set logscale x\n";
  script += "$points << EOD\n";
  return script;
}

std::string ScriptTail(const PlotRequest& request, bool warnings, bool faults) {
  // The columns of a data line: x, the n values, the n marks of a warning or check (the
  // value, or 0 on the axis when there is none), the mark of a fault (0); "?" where none.
  const std::size_t n = request.curves.size();
  std::string script = "EOD\nplot ";
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) script += ", \\\n     ";
    script += "$points using 1:" + std::to_string(i + 2) + " with linespoints pt 7 ps 0.5 title " +
              Quoted(request.curves[i]);
  }
  for (std::size_t i = 0; i < n && warnings; ++i) {
    script += ", \\\n     $points using 1:" + std::to_string(n + i + 2) +
              " with points pt 6 ps 1.5 lc rgb 'dark-orange' " +
              (i == 0 ? "title 'warning or check'" : "notitle");
  }
  if (faults) {
    script += ", \\\n     $points using 1:" + std::to_string(2 * n + 2) +
              " with points pt 2 ps 1.5 lc rgb 'red' title 'fault'";
  }
  script += "\n";
  return script;
}

std::unique_ptr<Plot> Plot::Start(const std::string& program, const PlotRequest& request,
                                  std::string* error) {
  const auto terminal = TerminalFor(request.output);
  // The plot file is made here first, so that one that cannot be written is said plainly
  // (gnuplot itself would write the plot to stdout instead).
  if (!request.output.empty()) {
    const int file = open(request.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) {
      *error = "--output: " + request.output + ": " + std::strerror(errno);
      return nullptr;
    }
    close(file);
  }
  int pipe_ends[2];
  if (!terminal || pipe(pipe_ends) != 0) {
    *error = "cannot make a pipe to gnuplot";
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], STDIN_FILENO);
  // With a plot file, nothing of gnuplot's belongs on stdout, which may carry the rows.
  if (!request.output.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  pid_t pid = 0;
  std::fflush(stdout);
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[0]);
  if (failed != 0) {
    close(pipe_ends[1]);
    *error = "cannot start " + program;
    return nullptr;
  }
  // A gnuplot that stops reading must not end this process: its status tells what happened.
  std::signal(SIGPIPE, SIG_IGN);
  std::FILE* in = fdopen(pipe_ends[1], "w");
  const std::string head = ScriptHead(request, *terminal);
  std::fwrite(head.data(), 1, head.size(), in);
  return std::unique_ptr<Plot>(new Plot(request, pid, in));
}

Plot::Plot(const PlotRequest& request, pid_t pid, std::FILE* in)
    : request_(request), pid_(pid), in_(in) {}

Plot::~Plot() {
  if (in_ != nullptr) {
    std::fclose(in_);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

void Plot::Add(float x, const std::vector<std::optional<float>>& values, Mark mark) {
  std::string line = SingleText(x);
  for (const auto& value : values) {
    line += ' ';
    line += value ? SingleText(*value) : std::string("?");
  }
  for (const auto& value : values) {
    line += ' ';
    line += mark != Mark::kWarning ? std::string("?")
            : value                ? SingleText(*value)
                                   : std::string("0");
  }
  line += mark == Mark::kFault ? " 0\n" : " ?\n";
  warnings_ = warnings_ || mark == Mark::kWarning;
  faults_ = faults_ || mark == Mark::kFault;
  std::fwrite(line.data(), 1, line.size(), in_);
}

bool Plot::Finish(std::string* error) {
  const std::string tail = ScriptTail(request_, warnings_, faults_);
  std::fwrite(tail.data(), 1, tail.size(), in_);
  const bool written = std::fflush(in_) == 0;
  std::fclose(in_);
  in_ = nullptr;
  int status = 0;
  if (waitpid(pid_, &status, 0) != pid_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      !written) {
    *error = "gnuplot failed to draw the plot";
    return false;
  }
  return true;
}

}  // namespace rfstage
