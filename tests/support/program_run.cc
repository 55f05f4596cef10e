#include "tests/support/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace test_support {

namespace {

using Clock = std::chrono::steady_clock;

/// The descriptors the child gets as stdin, stdout and stderr, and what the parent keeps.
struct Plumbing {
  int child_in = -1;
  int child_out = -1;
  int child_err = -1;
  int feed = -1;         // parent's write end of an endless stdin pipe
  int out_capture = -1;  // memfd that holds stdout (Capture)
  int out_pipe = -1;     // parent's read end of the stdout pipe (PipeClosedAfterSome)
  int err_capture = -1;  // memfd that holds stderr
};

void CloseIfOpen(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

int MemoryFile(const char* name) {
  const int fd = memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::string("memfd_create: ") + std::strerror(errno));
  return fd;
}

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(std::string("write: ") + std::strerror(errno));
    done += static_cast<std::size_t>(n);
  }
}

std::string ReadAllFrom(int fd) {
  std::string bytes;
  if (fd < 0 || lseek(fd, 0, SEEK_SET) < 0) return bytes;
  char block[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return bytes;
    bytes.append(block, static_cast<std::size_t>(n));
  }
}

void MakePipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
  }
}

void PlumbInput(const RunRequest& request, Plumbing* p) {
  if (request.endless_line.empty() && request.input_from == InputFrom::File) {
    p->child_in = MemoryFile("stdin");
    WriteAll(p->child_in, request.input);
    lseek(p->child_in, 0, SEEK_SET);
    return;
  }
  int ends[2];
  MakePipe(ends);
  p->child_in = ends[0];
  p->feed = ends[1];
  fcntl(p->feed, F_SETFL, O_NONBLOCK);
  if (request.nonblocking_input) fcntl(p->child_in, F_SETFL, O_NONBLOCK);
}

void PlumbOutput(const RunRequest& request, Plumbing* p) {
  int ends[2];
  switch (request.output) {
    case OutputTo::Capture:
      p->out_capture = MemoryFile("stdout");
      p->child_out = fcntl(p->out_capture, F_DUPFD_CLOEXEC, 0);
      break;
    case OutputTo::DevFull: p->child_out = open("/dev/full", O_WRONLY | O_CLOEXEC); break;
    case OutputTo::ClosedPipe:
      MakePipe(ends);
      close(ends[0]);
      p->child_out = ends[1];
      break;
    case OutputTo::PipeClosedAfterSome:
      MakePipe(ends);
      p->out_pipe = ends[0];
      p->child_out = ends[1];
      break;
  }
  if (request.stderr_to_dev_full) {
    p->child_err = open("/dev/full", O_WRONLY | O_CLOEXEC);
  } else {
    p->err_capture = MemoryFile("stderr");
    p->child_err = fcntl(p->err_capture, F_DUPFD_CLOEXEC, 0);
  }
}

/// The child's environment: this process's, with the request's entries added or replaced.
std::vector<std::string> ChildEnvironment(const RunRequest& request) {
  std::vector<std::string> entries;
  const auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const bool replaced =
        std::any_of(request.environment.begin(), request.environment.end(),
                    [&](const std::string& added) { return name_of(added) == name_of(entry); });
    if (!replaced) entries.push_back(entry);
  }
  entries.insert(entries.end(), request.environment.begin(), request.environment.end());
  return entries;
}

/// In the child: hands errno to the parent through `report` and ends.
[[noreturn]] void ChildFailed(int report) {
  const int error = errno;
  (void)!write(report, &error, sizeof error);
  _exit(127);
}

/// In the child between fork and exec: only async-signal-safe calls. Reports errno on
/// `report` (close-on-exec) when anything fails.
[[noreturn]] void BecomeProgram(const RunRequest& request, const Plumbing& p, int report,
                                const char* path, char* const argv[], char* const envp[]) {
  const auto fail = [report]() { ChildFailed(report); };
  setpgid(0, 0);
  if (dup2(p.child_in, 0) < 0 || dup2(p.child_out, 1) < 0 || dup2(p.child_err, 2) < 0) fail();
  if (!request.directory.empty() && chdir(request.directory.c_str()) != 0) fail();
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction action {};
  action.sa_handler = request.broken_pipe == BrokenPipeSignal::Ignored ? SIG_IGN : SIG_DFL;
  sigaction(SIGPIPE, &action, nullptr);
  const struct rlimit file_size { request.output_limit, request.output_limit };
  if (setrlimit(RLIMIT_FSIZE, &file_size) != 0) fail();
  if (request.process_limit) {
    const struct rlimit processes { *request.process_limit, *request.process_limit };
    if (setrlimit(RLIMIT_NPROC, &processes) != 0) fail();
  }
  if (request.user) {
    if (setgroups(0, nullptr) != 0 || setgid(*request.user) != 0 || setuid(*request.user) != 0) {
      fail();
    }
  }
  execve(path, argv, envp);
  ChildFailed(report);
}

/// Feeds the input and then the endless line into the pipe, from `delay` on, until told to
/// stop or the reader goes away; without an endless line, until the input is written. Closes
/// the pipe.
void Feed(int fd, const std::string& input, const std::string& line,
          std::chrono::milliseconds delay, const std::atomic<bool>* stop) {
  const Clock::time_point begin = Clock::now() + delay;
  while (!stop->load() && Clock::now() < begin) {
    std::this_thread::sleep_for(std::min(std::chrono::milliseconds(5), delay));
  }
  std::string pending = input;
  while (!stop->load()) {
    if (pending.empty() && line.empty()) break;
    if (pending.empty()) pending = line;
    struct pollfd ready {
      fd, POLLOUT, 0
    };
    if (poll(&ready, 1, 20) <= 0) continue;
    const ssize_t n = write(fd, pending.data(), pending.size());
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n < 0) break;  // EPIPE: nobody reads any more
    pending.erase(0, static_cast<std::size_t>(n));
  }
  close(fd);
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

/// Reads the stdout pipe until enough has come, the child ends or the deadline passes.
void ReadSomeOutput(const RunRequest& request, int pipe_fd, int pidfd, Clock::time_point deadline,
                    std::string* out) {
  while (out->size() < request.read_before_close) {
    struct pollfd ready[2] = {{pipe_fd, POLLIN, 0}, {pidfd, POLLIN, 0}};
    if (poll(ready, 2, MillisecondsLeft(deadline)) <= 0) return;
    if ((ready[0].revents & (POLLIN | POLLHUP)) == 0) return;  // the child ended
    char block[4096];
    const ssize_t n = read(pipe_fd, block, sizeof block);
    if (n <= 0) return;
    out->append(block, static_cast<std::size_t>(n));
  }
}

/// Whether the child has ended before the deadline (it is not reaped yet). Without a pidfd
/// (an old kernel) the child is looked at every millisecond.
bool EndsInTime(pid_t pid, int pidfd, Clock::time_point deadline) {
  if (pidfd >= 0) {
    struct pollfd ready {
      pidfd, POLLIN, 0
    };
    while (poll(&ready, 1, MillisecondsLeft(deadline)) < 0 && errno == EINTR) {
    }
    return (ready.revents & POLLIN) != 0;
  }
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

/// Waits for the child until the deadline, kills its process group after it; reaps it.
void AwaitChild(pid_t pid, int pidfd, Clock::time_point deadline, RunResult* result) {
  if (!EndsInTime(pid, pidfd, deadline)) {
    result->timed_out = true;
    kill(pid, SIGKILL);
  }
  // Whatever the program left running in its group (a command of a pause) goes too; the
  // child is not reaped yet, so the group is still this run's.
  kill(-pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result->exited = WIFEXITED(status);
  result->status = result->exited ? WEXITSTATUS(status) : -1;
  result->signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

/// Whether the exec succeeded: the report pipe closes without a word.
bool ExecSucceeded(int report_read) {
  int error = 0;
  ssize_t n;
  do {
    n = read(report_read, &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  return n == 0;
}

void CloseAll(Plumbing* p) {
  for (int* fd : {&p->child_in, &p->child_out, &p->child_err, &p->feed, &p->out_capture,
                  &p->out_pipe, &p->err_capture}) {
    CloseIfOpen(fd);
  }
}

/// Forks and executes the program; notes in `result` whether the exec succeeded. A relative
/// path of the program is taken from this process's working directory, not the run's.
pid_t StartChild(const RunRequest& request, const Plumbing& p, RunResult* result) {
  const std::string path = std::filesystem::absolute(request.program).string();
  std::vector<std::string> words{request.program};
  words.insert(words.end(), request.arguments.begin(), request.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = ChildEnvironment(request);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  int report[2];
  MakePipe(report);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) BecomeProgram(request, p, report[1], path.c_str(), argv.data(), envp.data());
  close(report[1]);
  result->started = ExecSucceeded(report[0]);
  close(report[0]);
  return pid;
}

}  // namespace

std::string RunResult::Ending() const {
  if (!started) return "the program could not be started";
  std::string text;
  if (timed_out) text = "timed out (killed at the time limit), ";
  if (exited) return text + "exit status " + std::to_string(status);
  const char* name = sigabbrev_np(signal);
  return text + "killed by signal " + std::to_string(signal) + " (SIG" +
         (name != nullptr ? name : "?") + ")";
}

RunRequest RequestFor(const std::string& program, const std::string& directory,
                      const std::string& input) {
  RunRequest request;
  request.program = program;
  request.directory = directory;
  request.input = input;
  return request;
}

RunResult RunProgram(const RunRequest& request) {
  signal(SIGPIPE, SIG_IGN);  // a closed pipe must show as EPIPE here, not end the tests
  Plumbing p;
  PlumbInput(request, &p);
  PlumbOutput(request, &p);
  RunResult result;
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + request.limit;
  const pid_t pid = StartChild(request, p, &result);
  for (int* fd : {&p.child_in, &p.child_out, &p.child_err}) CloseIfOpen(fd);
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  std::atomic<bool> stop{false};
  std::thread feeder;
  if (p.feed >= 0) {
    feeder =
        std::thread(Feed, p.feed, request.input, request.endless_line, request.input_delay, &stop);
    p.feed = -1;  // the feeder closes it
  }
  if (p.out_pipe >= 0) {
    ReadSomeOutput(request, p.out_pipe, pidfd, deadline, &result.out);
    CloseIfOpen(&p.out_pipe);
  }
  AwaitChild(pid, pidfd, deadline, &result);
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  stop = true;
  if (feeder.joinable()) feeder.join();
  if (pidfd >= 0) close(pidfd);
  if (p.out_capture >= 0) result.out = ReadAllFrom(p.out_capture);
  result.err = ReadAllFrom(p.err_capture);
  CloseAll(&p);
  return result;
}

std::string Escaped(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') {
      text += "\\n";
    } else if (byte >= 32 && byte < 127 && byte != '\\') {
      text.push_back(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      text += code;
    }
  }
  return text;
}

}  // namespace test_support
