// A worker of `rfstage serve` runs one request after another in the same process: each must
// give what a new process gives for its arguments, whatever the request before it did (an
// output that could not be written, a usage error, other options), and a stop signal ends
// the worker's request on a whole row. (A subcommand's --help, which the API refuses, is left
// out: CLI11 lists an option's "Excludes:" in the order of the options' addresses, which in a
// worker's used heap need not be the order of their declaration.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "rfstage/cli.h"
#include "rfstage/worker_pool.h"
#include "rfstage/zygote_protocol.h"

namespace rfstage {
namespace {

// What one run wrote and its exit status.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
  return stream << "status " << outcome.status << ", out \"" << outcome.out.substr(0, 300)
                << "\", err \"" << outcome.err << "\"";
}

// Everything readable from `fd` until its end.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[1 << 16];
  ssize_t n = 0;
  while ((n = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// A worker forked from this test (standing in for its starter).
class TestWorker {
 public:
  TestWorker() {
    int ends[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) RunWorker(ends[1], parent);
    close(ends[1]);
    worker_ = std::make_unique<Worker>(ZygoteChild{pid_, -1, -1}, ends[0]);
  }
  ~TestWorker() {
    worker_.reset();  // its socket closed: it ends
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  // Sends `signal` to the worker and gives how it ended (as waitpid reports it); when it is
  // still there after a long while, it is killed (SIGKILL) instead.
  int SignalAndWait(int signal) {
    kill(pid_, signal);
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    pollfd end = {pidfd, POLLIN, 0};
    if (pidfd < 0 || poll(&end, 1, 20000) != 1) kill(pid_, SIGKILL);
    if (pidfd >= 0) close(pidfd);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  // Runs `arguments` in the worker with its output into a pipe (or into `out` when given);
  // false in `*answered` when the worker ended instead of answering.
  Outcome Run(const std::vector<std::string>& arguments, int out = -1, bool* answered = nullptr,
              int stop_after_bytes = -1) {
    int rows[2];
    int errors[2];
    EXPECT_EQ(pipe2(rows, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(errors, O_CLOEXEC), 0);
    const int directory = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    EXPECT_TRUE(worker_->Send(arguments, out >= 0 ? out : rows[1], errors[1], directory));
    close(directory);
    close(rows[1]);
    close(errors[1]);
    Outcome outcome;
    if (stop_after_bytes >= 0) {
      char buffer[4096];
      std::size_t got = 0;
      while (got < static_cast<std::size_t>(stop_after_bytes)) {
        const ssize_t n = read(rows[0], buffer, sizeof buffer);
        if (n <= 0) break;
        outcome.out.append(buffer, static_cast<std::size_t>(n));
        got += static_cast<std::size_t>(n);
      }
      kill(pid_, SIGTERM);
    }
    outcome.out += ReadAll(rows[0]);
    outcome.err = ReadAll(errors[0]);
    close(rows[0]);
    close(errors[0]);
    WorkerReply reply;
    const bool replied = worker_->Replied(&reply);
    if (answered != nullptr) *answered = replied;
    if (replied) {
      outcome.status = reply.exit_status;
    } else {
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
      outcome.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }
    return outcome;
  }

 private:
  pid_t pid_ = -1;
  std::unique_ptr<Worker> worker_;
};

// What a new process of rfstage gives for `arguments`.
Outcome Fresh(const std::vector<std::string>& arguments) {
  int rows[2];
  int errors[2];
  EXPECT_EQ(pipe2(rows, O_CLOEXEC), 0);
  EXPECT_EQ(pipe2(errors, O_CLOEXEC), 0);
  std::cout.flush();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(rows[1], 1);
    dup2(errors[1], 2);
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    std::string name = "rfstage";
    argv.push_back(name.data());
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int status = Main(static_cast<int>(argv.size() - 1), argv.data());
    std::cout.flush();
    std::fflush(nullptr);
    _exit(status);
  }
  close(rows[1]);
  close(errors[1]);
  Outcome outcome;
  outcome.out = ReadAll(rows[0]);
  outcome.err = ReadAll(errors[0]);
  close(rows[0]);
  close(errors[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.status = WEXITSTATUS(status);
  return outcome;
}

const std::vector<std::string> kPoint = {"mwstage", "--transistor", "11",       "--freq", "4e8",
                                         "--power", "10",           "--format", "jsonl"};

TEST(Worker, EachRequestGivesWhatANewProcessGivesWhateverCameBefore) {
  const std::vector<std::vector<std::string>> requests = {
      kPoint,
      {"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--format", "xml"},
      kPoint,
      {"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--format", "csv",
       "--columns", "KP,eta"},
      kPoint,
      {"mwstage", "--transistor", "all", "--freq", "4e8", "--power", "10", "--sort", "-KP"},
      {"mwstage", "--transistor", "all", "--freq", "4e8", "--power", "10"},
      {"--version"},
      {"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "20", "--angle", "60:120:7"},
      {"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "20"},
      {"catalogue", "hfstage", "--format", "json"},
      {"mwstage", "--transistor", "11", "--frq", "4e8"},
      kPoint,
      {"mwstage", "--transistor", "1,11", "--freq", "1e8:1e9:25", "--power", "5,10", "--require",
       "valid", "--best", "eta"},
      {"match", "mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10"},
      kPoint,
  };
  TestWorker worker;
  for (const std::vector<std::string>& request : requests) {
    std::string line;
    for (const std::string& word : request) line += word + " ";
    EXPECT_EQ(worker.Run(request), Fresh(request)) << line;
  }
}

TEST(Worker, AnOutputThatFailedLeavesNothingBehindForTheNextRequest) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  const std::vector<std::vector<std::string>> failing = {
      kPoint,
      {"--version"},  // through std::cout
      {"catalogue", "mwstage", "--format", "csv"},
  };
  TestWorker worker;
  for (const std::vector<std::string>& request : failing) {
    bool answered = false;
    const Outcome failed = worker.Run(request, full, &answered);
    ASSERT_TRUE(answered);
    EXPECT_EQ(failed.status, 1) << failed;
    EXPECT_EQ(failed.err.rfind("rfstage: cannot write the output", 0), 0u) << failed;
    EXPECT_EQ(worker.Run(request), Fresh(request)) << request[0] << " " << request[1];
  }
  close(full);
}

TEST(Worker, AStopSignalEndsTheRequestOnAWholeRowAndTheWorker) {
  TestWorker worker;
  EXPECT_EQ(worker.Run(kPoint), Fresh(kPoint));
  bool answered = true;
  const Outcome stopped = worker.Run({"mwstage", "--transistor", "all", "--freq",
                                      "1e8:1e9:10000000", "--power", "10", "--format", "jsonl"},
                                     -1, &answered, 1 << 16);
  EXPECT_FALSE(answered);
  EXPECT_EQ(stopped.status, 128 + SIGTERM);
  ASSERT_FALSE(stopped.out.empty());
  EXPECT_EQ(stopped.out.back(), '\n');
}

TEST(Worker, AStopSignalBetweenRequestsEndsTheWorkerAsItWouldAnIdleProcess) {
  // A sweep catches the stop signals while it runs; between requests they are not caught, so
  // a signal then is not remembered to stop the next request.
  TestWorker worker;
  EXPECT_EQ(worker.Run(kPoint), Fresh(kPoint));
  const int status = worker.SignalAndWait(SIGTERM);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

}  // namespace
}  // namespace rfstage
