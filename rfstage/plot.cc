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

#include "rfstage/gnuplot_text.h"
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

// 0 when `path` is a program that can be run, else the errno that says why not.
int WhyNotRunnable(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return EACCES;
  return access(path.c_str(), X_OK) == 0 ? 0 : errno;
}

// Waits for the process to end; its wait status, or nothing when it cannot be had.
std::optional<int> WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) != pid) {
    if (errno != EINTR) return {};
  }
  return status;
}

}  // namespace

std::optional<std::string> TerminalFor(const std::string& output) {
  if (output.empty()) return "dumb";
  if (EndsWith(output, ".svg")) return "svg";
  if (EndsWith(output, ".png")) return "pngcairo";
  if (EndsWith(output, ".pdf")) return "pdfcairo";
  return {};
}

GnuplotProgram FindGnuplot() {
  const char* chosen = std::getenv("RFSTAGE_GNUPLOT");
  if (chosen != nullptr && *chosen != '\0') {
    const int reason = WhyNotRunnable(chosen);
    if (reason == 0) return {chosen, {}};
    return {{},
            "--plot: RFSTAGE_GNUPLOT=" + std::string(chosen) +
                " cannot be run: " + std::strerror(reason) +
                " (unset it for the gnuplot in PATH, Debian package gnuplot-nox)"};
  }
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/gnuplot";
    if (WhyNotRunnable(candidate) == 0) return {candidate, {}};
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return {{}, "--plot needs gnuplot, which is not installed: sudo apt install gnuplot-nox"};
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
  script += "set datafile missing '?'\n";
  script += "set xlabel " + GnuplotString(request.x_name) + " noenhanced\n";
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
              GnuplotString(request.curves[i]);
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

namespace {

// Starts `program` with its stdin the read end of `pipe_ends` and its stdout `out`; the
// process id, or nothing (errno in *reason).
std::optional<pid_t> Spawn(const std::string& program, const int pipe_ends[2], int out,
                           int* reason) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  pid_t pid = 0;
  std::fflush(stdout);
  *reason = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (*reason != 0) return {};
  return pid;
}

}  // namespace

std::unique_ptr<Plot> Plot::Start(const PlotRequest& request, std::string* error) {
  const auto terminal = TerminalFor(request.output);
  if (!terminal) {
    *error = "--output: a plot file must end in .svg, .png or .pdf";
    return nullptr;
  }
  // The output first: a plot file that cannot be written is said before anything else.
  std::unique_ptr<PlotOutput> output = request.output.empty()
                                           ? PlotOutput::ForStdout(error)
                                           : PlotOutput::Beside(request.output, error);
  if (!output) return nullptr;
  const GnuplotProgram program = FindGnuplot();
  if (program.path.empty()) {
    *error = program.problem;
    return nullptr;
  }
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
    *error = std::string("cannot make a pipe to gnuplot: ") + std::strerror(errno);
    return nullptr;
  }
  int reason = 0;
  const std::optional<pid_t> pid = Spawn(program.path, pipe_ends, output->descriptor(), &reason);
  close(pipe_ends[0]);
  if (!pid) {
    close(pipe_ends[1]);
    *error = "--plot: cannot start " + program.path + ": " + std::strerror(reason);
    return nullptr;
  }
  // A gnuplot that stops reading must not end this process: its status tells what happened.
  std::signal(SIGPIPE, SIG_IGN);
  std::FILE* in = fdopen(pipe_ends[1], "w");
  const std::string head = ScriptHead(request, *terminal);
  std::fwrite(head.data(), 1, head.size(), in);
  return std::unique_ptr<Plot>(new Plot(request, *terminal, std::move(output), *pid, in));
}

Plot::Plot(const PlotRequest& request, std::string terminal, std::unique_ptr<PlotOutput> output,
           pid_t pid, std::FILE* in)
    : request_(request),
      terminal_(std::move(terminal)),
      output_(std::move(output)),
      pid_(pid),
      in_(in) {}

Plot::~Plot() {
  if (in_ != nullptr) {
    std::fclose(in_);
    WaitFor(pid_);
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

bool Plot::Finish(std::FILE* out, std::string* error) {
  const std::string tail = ScriptTail(request_, warnings_, faults_);
  std::fwrite(tail.data(), 1, tail.size(), in_);
  const bool written = std::fflush(in_) == 0;
  std::fclose(in_);
  in_ = nullptr;
  const std::optional<int> status = WaitFor(pid_);
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0 || !written) {
    *error = "gnuplot failed to draw the plot";
    return false;
  }
  return output_->Deliver(terminal_, out, error);
}

}  // namespace rfstage
