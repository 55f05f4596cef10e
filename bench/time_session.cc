// Times sessions of several commands as whole processes, in repetitions that run a session of
// each command:
//
//   bench_time_session [--reps R] [--runs N] [--stdout pipe|FILE] INPUT
//                      -- COMMAND [ARGUMENTS...] [-- COMMAND [ARGUMENTS...]]...
//
// A session of a command is N runs of it one after the other (default once), each with stdin
// read from the file INPUT from its start, and stdout either into a pipe that this process
// reads to its end and drops (pipe, the default), or into the regular file FILE, truncated
// before each run. Each of the R repetitions (default 1) runs one session of every command. The
// first two commands (the program and its floor) always run one right after the other, and
// first in turn; the others run after that pair in repetitions 0 and 1 of every 4 and before
// it in repetitions 2 and 3. For each repetition and command, in the order they ran, it prints
// one line:
//
//   REPETITION COMMAND WALL_SECONDS CPU_SECONDS PEAK_RSS_KB OUTPUT_BYTES STATUS
//
// COMMAND the command's number (0 for the first); WALL_SECONDS the time from the start of each
// run to its exit, summed over the session's runs (the truncation of FILE between the runs is
// not counted); CPU_SECONDS the user and system time of the runs, from wait4's rusage;
// PEAK_RSS_KB the peak resident set size of the command's own image (VmHWM, read from
// /proc/PID/status as it exits), taken in one more run after the session's, untimed, with
// stdout into FILE or /dev/null. (wait4's ru_maxrss cannot serve: it counts the memory of the
// process before its exec, which is this timer's own, some 2.7 MB, so that a small program
// would seem as large as the timer.) The run is traced (ptrace) only to be stopped at its
// exit, where its memory is still there to be read;
// OUTPUT_BYTES the bytes the runs wrote to stdout (read from the pipe, or FILE's size after
// each run); STATUS the first non-zero exit status of the runs (0 if none).
#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

/// What the runs of one session of a command gave.
struct SessionFigures {
  double wall_seconds = 0;
  double cpu_seconds = 0;
  long peak_rss_kb = 0;
  unsigned long long output_bytes = 0;
  int status = 0;
};

/// Where the runs' stdout goes: a drained pipe when there is no file.
struct Target {
  std::optional<std::string> file;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "bench_time_session: %s\n", message.c_str());
  std::exit(2);
}

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

/// Reads the pipe to its end; returns the number of bytes.
unsigned long long Drain(int fd) {
  static char buffer[1 << 16];
  unsigned long long total = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return total;
    total += static_cast<unsigned long long>(n);
  }
}

int ExitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

/// One run of the command with stdin from `input` and stdout into the target.
void RunOnce(int input, char* const* command, const Target& target, SessionFigures& figures) {
  if (lseek(input, 0, SEEK_SET) != 0) Fail("cannot rewind the input");
  int out[2] = {-1, -1};
  if (target.file) {
    out[1] = open(target.file->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out[1] < 0) Fail("cannot open " + *target.file + ": " + std::strerror(errno));
  } else if (pipe2(out, O_CLOEXEC) != 0) {
    Fail("cannot make a pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  pid_t child = 0;
  const double start = Now();
  const int refused = posix_spawn(&child, command[0], &actions, nullptr, command, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (refused != 0) Fail(std::string("cannot start ") + command[0] + ": " + std::strerror(refused));
  unsigned long long bytes = 0;
  if (!target.file) {
    close(out[1]);
    bytes = Drain(out[0]);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  figures.wall_seconds += Now() - start;
  if (target.file) {
    struct stat written {};
    if (fstat(out[1], &written) != 0) Fail("cannot read the size of " + *target.file);
    bytes = static_cast<unsigned long long>(written.st_size);
    close(out[1]);
  } else {
    close(out[0]);
  }
  figures.output_bytes += bytes;
  figures.cpu_seconds += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  if (figures.status == 0) figures.status = ExitStatus(status);
}

/// The VmHWM of the stopped process `child`, in kB (0 when it cannot be read).
long HighWaterKb(pid_t child) {
  std::ifstream status("/proc/" + std::to_string(child) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

/// One untimed run of the command, traced to be stopped at its exit: its VmHWM in kB.
long PeakRssKb(int input, char* const* command, const Target& target) {
  if (lseek(input, 0, SEEK_SET) != 0) Fail("cannot rewind the input");
  const char* out_path = target.file ? target.file->c_str() : "/dev/null";
  const int out = open(out_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) Fail(std::string("cannot open ") + out_path);
  const pid_t child = fork();
  if (child < 0) Fail("cannot fork");
  if (child == 0) {
    if (dup2(input, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
      _exit(127);
    }
    execve(command[0], command, environ);
    _exit(127);
  }
  close(out);
  long peak = 0;
  bool started = false;
  for (;;) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
      if (errno == EINTR) continue;
      Fail("cannot wait for a traced run");
    }
    if (!WIFSTOPPED(status)) break;
    int pass = 0;
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      peak = HighWaterKb(child);
    } else if (WSTOPSIG(status) == SIGTRAP && !started) {
      // The stop after the exec: from here on, stop at the exit too.
      started = true;
      ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    } else {
      pass = WSTOPSIG(status);
    }
    ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(pass)));
  }
  if (peak == 0) Fail(std::string("cannot read the peak memory of ") + command[0]);
  return peak;
}

/// The order of the commands in repetition `rep`: the pair 0, 1 first in turn, the others
/// after the pair in repetitions 0 and 1 of every 4, before it in 2 and 3.
std::vector<std::size_t> OrderOf(long rep, std::size_t commands) {
  std::vector<std::size_t> pair = {0, 1};
  if (rep % 2 == 1) std::swap(pair[0], pair[1]);
  std::vector<std::size_t> order;
  const bool others_first = rep % 4 >= 2;
  if (!others_first) order = pair;
  for (std::size_t c = 2; c < commands; ++c) order.push_back(c);
  if (others_first) order.insert(order.end(), pair.begin(), pair.end());
  if (commands == 1) order = {0};
  return order;
}

long Count(const char* text, const char* option) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || n < 1) Fail(std::string(option) + " takes a count above 0");
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  long reps = 1;
  long runs = 1;
  Target target;
  int at = 1;
  for (; at + 1 < argc; at += 2) {
    const std::string_view option = argv[at];
    if (option == "--reps") {
      reps = Count(argv[at + 1], "--reps");
    } else if (option == "--runs") {
      runs = Count(argv[at + 1], "--runs");
    } else if (option == "--stdout") {
      if (std::string_view(argv[at + 1]) != "pipe") target.file = argv[at + 1];
    } else {
      break;
    }
  }
  std::vector<std::vector<char*>> commands;
  if (at < argc) {
    for (int i = at + 1; i < argc; ++i) {
      if (std::string_view(argv[i]) == "--") {
        commands.emplace_back();
      } else if (!commands.empty()) {
        commands.back().push_back(argv[i]);
      }
    }
  }
  const bool well_formed =
      at + 1 < argc && std::string_view(argv[at + 1]) == "--" && !commands.empty() &&
      std::none_of(commands.begin(), commands.end(), [](const auto& c) { return c.empty(); });
  if (!well_formed) {
    Fail(
        "usage: bench_time_session [--reps R] [--runs N] [--stdout pipe|FILE] INPUT\n"
        "       -- COMMAND [ARGUMENTS...] [-- COMMAND [ARGUMENTS...]]...");
  }
  for (auto& command : commands) command.push_back(nullptr);
  const int input = open(argv[at], O_RDONLY | O_CLOEXEC);
  if (input < 0) Fail(std::string("cannot open ") + argv[at]);
  for (long rep = 0; rep < reps; ++rep) {
    for (const std::size_t c : OrderOf(rep, commands.size())) {
      SessionFigures figures;
      for (long run = 0; run < runs; ++run) RunOnce(input, commands[c].data(), target, figures);
      figures.peak_rss_kb = PeakRssKb(input, commands[c].data(), target);
      std::printf("%ld %zu %.6f %.6f %ld %llu %d\n", rep, c, figures.wall_seconds,
                  figures.cpu_seconds, figures.peak_rss_kb, figures.output_bytes, figures.status);
    }
  }
  return 0;
}
