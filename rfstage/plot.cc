/*
 * Runs gnuplot as a child process and hands it one generated script. Plot::Start picks the
 * terminal from the output's suffix, opens the output, finds the program and spawns it with a pipe
 * as its stdin and the output's descriptor as its stdout. Points then gather in memory while
 * gnuplot waits on the pipe, since nothing is sent before Finish. Finish writes the whole script,
 * closes the pipe, waits for the exit status and delivers the plot only after a clean exit; the
 * destructor ends the child when Finish was not called.
 */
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

extern char** environ;

namespace rfstage {

namespace {

// Only `text` is folded to lower case (ASCII letters), so `suffix` must be given in lower case:
// "Plot.SVG" matches ".svg".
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
  // Ruled out before access(), which would pass a directory whose X bit merely means it can be
  // searched.
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return EACCES;
  return access(path.c_str(), X_OK) == 0 ? 0 : errno;
}

// Waits for the process to end; its wait status, or nothing when it cannot be had.
std::optional<int> WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) != pid) {
    // A signal only interrupts the wait, so it is taken up again; other errors give up.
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
  // A program chosen here is final: when it cannot be run the search of PATH is not tried, and the
  // user hears why.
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
  // An unset PATH falls back to the usual folders; one set but empty gives a single empty folder.
  std::string_view folders = path ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    // An empty entry in PATH means the current folder: ":/usr/bin" tries ./gnuplot, then
    // /usr/bin/gnuplot.
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/gnuplot";
    if (WhyNotRunnable(candidate) == 0) return {candidate, {}};
    // The last folder has no colon after it; substr with npos above already took all that
    // remained.
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return {{}, "--plot needs gnuplot, which is not installed: sudo apt install gnuplot-nox"};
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
  // argv wants writable characters, hence a copy of the name.
  std::string name = program;
  char* argv[] = {name.data(), nullptr};
  pid_t pid = 0;
  std::fflush(stdout);
  *reason = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself instead of setting errno.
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
  // Close-on-exec keeps the write end out of gnuplot, which would otherwise hold its own stdin
  // open and never see its end. The copies dup2 makes in the child do not carry the flag.
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
    *error = std::string("cannot make a pipe to gnuplot: ") + std::strerror(errno);
    return nullptr;
  }
  int reason = 0;
  const std::optional<pid_t> pid = Spawn(program.path, pipe_ends, output->descriptor(), &reason);
  // With the child holding the only read end, writing after gnuplot has gone fails instead of
  // filling the pipe and blocking.
  close(pipe_ends[0]);
  if (!pid) {
    close(pipe_ends[1]);
    *error = "--plot: cannot start " + program.path + ": " + std::strerror(reason);
    return nullptr;
  }
  // A gnuplot that stops reading must not end this process: its status tells what happened.
  std::signal(SIGPIPE, SIG_IGN);
  std::FILE* in = fdopen(pipe_ends[1], "w");
  return std::unique_ptr<Plot>(new Plot(request, *terminal, std::move(output), *pid, in));
}

Plot::Plot(const PlotRequest& request, std::string terminal, std::unique_ptr<PlotOutput> output,
           pid_t pid, std::FILE* in)
    : request_(request),
      terminal_(std::move(terminal)),
      output_(std::move(output)),
      pid_(pid),
      in_(in),
      data_(request.curves.size()) {}

Plot::~Plot() {
  // Finish leaves in_ null, so the child is not waited for twice. Closing comes before waiting:
  // gnuplot ends when its stdin does.
  if (in_ != nullptr) {
    std::fclose(in_);
    WaitFor(pid_);
  }
}

bool Plot::Finish(std::FILE* out, std::string* error) {
  // The head needs the plot's shape, which depends on all the points, so the script cannot be
  // started earlier.
  const std::string script =
      ScriptHead(request_, terminal_, ShapeOf(request_, data_)) + ScriptTail(request_, data_);
  std::fwrite(script.data(), 1, script.size(), in_);
  // Flushed separately so that a failed write shows here, before the stream is closed.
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
