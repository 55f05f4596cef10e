// Times one session of a program as whole processes:
//
//   bench_time_session [--runs N] INPUT COMMAND [ARGUMENTS...]
//
// runs COMMAND N times one after the other (default once), each time with stdin read from the
// file INPUT (from its start) and stdout into a pipe that is read to its end and dropped, as a
// script reads the output it drives. Prints one line:
//
//   WALL_SECONDS PEAK_RSS_KB OUTPUT_BYTES STATUS
//
// the wall time from the first start to the last exit, the largest peak resident set size of
// the runs (ru_maxrss, as GNU time's %M), the bytes the runs wrote to stdout, and the first
// non-zero exit status (0 if none).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

extern char** environ;

namespace {

/// What the runs of a session gave.
struct SessionFigures {
  long peak_rss_kb = 0;
  unsigned long long output_bytes = 0;
  int status = 0;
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

/// One run of the command with stdin from `input` and stdout into a drained pipe.
void RunOnce(int input, char** command, SessionFigures& figures) {
  if (lseek(input, 0, SEEK_SET) != 0) Fail("cannot rewind the input");
  int out[2];
  if (pipe(out) != 0) Fail("cannot make a pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  pid_t child = 0;
  const int refused = posix_spawn(&child, command[0], &actions, nullptr, command, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (refused != 0) Fail(std::string("cannot start ") + command[0] + ": " + std::strerror(refused));
  close(out[1]);
  figures.output_bytes += Drain(out[0]);
  close(out[0]);
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  figures.peak_rss_kb = std::max(figures.peak_rss_kb, usage.ru_maxrss);
  if (figures.status == 0) figures.status = ExitStatus(status);
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  long runs = 1;
  if (argc > 2 && std::string_view(argv[1]) == "--runs") {
    runs = std::strtol(argv[2], nullptr, 10);
    first = 3;
  }
  if (argc - first < 2 || runs < 1) {
    Fail("usage: bench_time_session [--runs N] INPUT COMMAND [ARGUMENTS...]");
  }
  const int input = open(argv[first], O_RDONLY | O_CLOEXEC);
  if (input < 0) Fail(std::string("cannot open ") + argv[first]);
  SessionFigures figures;
  const double start = Now();
  for (long run = 0; run < runs; ++run) RunOnce(input, argv + first + 1, figures);
  const double wall = Now() - start;
  std::printf("%.6f %ld %llu %d\n", wall, figures.peak_rss_kb, figures.output_bytes,
              figures.status);
  return 0;
}
