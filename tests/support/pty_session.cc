/*
 * Runs a program on a pseudo-terminal so that a test can type at it and read what it shows,
 * optionally with stdout on a separate pipe or under a small job-control shell. The waiting
 * methods call ReadFor in short slices and check their own condition in between; it gathers
 * terminal bytes in screen_ and pipe bytes in piped_. Running reaps the child and keeps its wait
 * status in status_, where -1 means not reaped yet, so the pid is not waited for twice.
 */
#include "tests/support/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace test_support {

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsSince(Clock::time_point start) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

/// Appends what fd has to `to`; false at its end.
bool Drain(int fd, std::string* to) {
  char buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  to->append(buffer, static_cast<std::size_t>(n));
  return true;
}

[[noreturn]] void Exec(const std::vector<std::string>& argv, int pipe_write) {
  if (pipe_write >= 0) dup2(pipe_write, STDOUT_FILENO);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

/// The job-control shell: runs the program as a foreground job in a process group of its own;
/// on each stop of the job takes the terminal back, says so, waits for a typed line and
/// continues the job in the foreground. Ends with the job's exit status (128 + the signal).
[[noreturn]] void RunAsJob(const std::vector<std::string>& argv, int pipe_write) {
  signal(SIGTTOU, SIG_IGN);  // a shell sets the foreground group from the background
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    // An ignored signal stays ignored across exec, so the program gets the default back.
    signal(SIGTTOU, SIG_DFL);
    Exec(argv, pipe_write);
  }
  // Parent and child both set the group, so it exists before tcsetpgrp whichever of them runs
  // first.
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) _exit(126);
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) _exit(128 + WTERMSIG(status));
    tcsetpgrp(STDIN_FILENO, getpgrp());
    const char said[] = "\r\n[stopped]\r\n";
    if (write(STDOUT_FILENO, said, sizeof said - 1) < 0) _exit(126);
    // Reads one byte at a time, so that anything typed after the line end is left for the job.
    for (char c = 0; c != '\n' && c != '\r';) {
      if (read(STDIN_FILENO, &c, 1) <= 0) _exit(126);
    }
    // The terminal is handed over before SIGCONT; a job woken in the background would stop again
    // at its next read from it.
    tcsetpgrp(STDIN_FILENO, job);
    kill(-job, SIGCONT);
  }
}

}  // namespace

PtySession::PtySession(const std::vector<std::string>& argv, bool stdout_to_pipe,
                       bool under_a_shell) {
  int fds[2] = {-1, -1};
  if (stdout_to_pipe && pipe(fds) != 0) std::abort();
  struct winsize size {
    24, 80, 0, 0
  };
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0 && fds[0] >= 0) close(fds[0]);  // the pipe breaks when the test closes its end
  if (pid_ == 0 && under_a_shell) RunAsJob(argv, fds[1]);
  if (pid_ == 0) Exec(argv, fds[1]);
  // While the parent held a write end, the pipe would never report its end.
  if (fds[1] >= 0) close(fds[1]);
  pipe_ = fds[0];
}

PtySession::~PtySession() {
  if (Running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  if (pipe_ >= 0) close(pipe_);
  if (master_ >= 0) close(master_);
}

void PtySession::ReadFor(int timeout_ms) {
  struct pollfd ready[2] = {{master_, POLLIN, 0}, {pipe_, POLLIN, 0}};
  if (poll(ready, pipe_ >= 0 ? 2 : 1, timeout_ms) <= 0) return;
  // Once the last slave descriptor closes, Linux reports POLLHUP and read fails with EIO, which
  // Drain returns as the end.
  if ((ready[0].revents & (POLLIN | POLLHUP)) != 0 && !Drain(master_, &screen_)) {
    if (!Running()) usleep(1000);  // the slave is gone: do not spin
  }
  if (pipe_ >= 0 && (ready[1].revents & (POLLIN | POLLHUP)) != 0 && !Drain(pipe_, &piped_)) {
    close(pipe_);
    pipe_ = -1;
  }
}

// Searches the whole of both buffers, so text collected before the call counts at once.
bool PtySession::ReadUntil(const std::string& text, int timeout_ms) {
  const Clock::time_point start = Clock::now();
  while (screen_.find(text) == std::string::npos && piped_.find(text) == std::string::npos) {
    const int left = timeout_ms - MillisecondsSince(start);
    if (left <= 0) return false;
    ReadFor(left < 20 ? left : 20);
  }
  return true;
}

bool PtySession::ReadPast(const std::string& text, int timeout_ms) {
  const Clock::time_point start = Clock::now();
  for (;;) {
    const std::size_t at = screen_.find(text, past_);
    if (at != std::string::npos) {
      // The next search starts behind this match: with "> 1\r\n> " on the screen, looking for "> "
      // twice sets past_ to 2, then to 7.
      past_ = at + text.size();
      return true;
    }
    const int left = timeout_ms - MillisecondsSince(start);
    if (left <= 0) return false;
    ReadFor(left < 20 ? left : 20);
  }
}

void PtySession::Type(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void PtySession::Pause(int ms) {
  const Clock::time_point start = Clock::now();
  // ReadFor returns at the first output, so it is repeated until the time is up; reading on also
  // keeps the program from blocking on a full terminal buffer.
  for (int left = ms; left > 0; left = ms - MillisecondsSince(start)) ReadFor(left);
}

bool PtySession::Running() {
  if (status_ != -1) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  status_ = status;
  return false;
}

int PtySession::Wait(int timeout_ms) {
  const Clock::time_point start = Clock::now();
  while (Running()) {
    if (MillisecondsSince(start) > timeout_ms) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
      return -1;
    }
    ReadFor(10);
  }
  // What the program wrote just before its end is still in the terminal or the pipe.
  for (int i = 0; i < 20; ++i) ReadFor(5);
  // This is the raw wait status, to be taken apart with WIFEXITED and the like: exit status 3
  // comes back as 768 on Linux.
  return status_;
}

void PtySession::ClosePipe() {
  if (pipe_ >= 0) close(pipe_);
  // With -1 here ReadFor polls the terminal alone and the destructor does not close the descriptor
  // again.
  pipe_ = -1;
}

void PtySession::Signal(int number) { kill(pid_, number); }

struct termios PtySession::Mode() const {
  struct termios mode {};
  tcgetattr(master_, &mode);
  return mode;
}

bool PtySession::WaitForMode(bool canonical, int timeout_ms) {
  const Clock::time_point start = Clock::now();
  while (((Mode().c_lflag & ICANON) != 0) != canonical) {
    if (MillisecondsSince(start) > timeout_ms) return false;
    ReadFor(5);
  }
  return true;
}

bool CanonicalWithEcho(const struct termios& mode) {
  return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0;
}

struct termios NewTerminalMode() {
  struct termios fresh {};
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return fresh;
  tcgetattr(slave, &fresh);
  close(slave);
  close(master);
  return fresh;
}

bool AsOnANewTerminal(const struct termios& mode) {
  const struct termios fresh = NewTerminalMode();
  // If no fresh terminal could be opened, its flags are all zero and the result is false, since a
  // canonical mode has ICANON set.
  return CanonicalWithEcho(mode) && mode.c_lflag == fresh.c_lflag &&
         mode.c_iflag == fresh.c_iflag && mode.c_oflag == fresh.c_oflag &&
         mode.c_cflag == fresh.c_cflag && mode.c_cc[VMIN] == fresh.c_cc[VMIN] &&
         mode.c_cc[VTIME] == fresh.c_cc[VTIME];
}

}  // namespace test_support
