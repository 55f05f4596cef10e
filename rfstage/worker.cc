// A worker of the server: a child of a process starter that runs rfstage's command line for
// one request after another, each with the request's own standard output, standard error and
// working directory, and everything a run changes in the process put back before the next.
#include <fcntl.h>
#include <signal.h>
#include <stdio_ext.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "rfstage/cli.h"
#include "rfstage/descriptor_message.h"
#include "rfstage/error_line.h"
#include "rfstage/stop_request.h"
#include "rfstage/zygote_protocol.h"

namespace rfstage {

namespace {

// The worker's socket, moved here when it starts.
constexpr int kWork = 3;
// A worker retires after this many requests, or once it has used this much memory at its
// peak (a large sort), so that neither what the allocator keeps nor a slow leak grows on.
constexpr int kMostRequests = 10000;
constexpr long kMostPeakKiB = 256L << 10;

// One request's argument vector and descriptors.
struct WorkRequest {
  std::string payload;
  int out = -1;
  int err = -1;
  int directory = -1;
};

// The signals as a new child of the server's has them: none blocked, each at its default
// action (a run catches the stop signals for itself, a plot ignores SIGPIPE).
void ResetSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD}) {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Waits for the next request; false when the server has closed the socket (or sent what is
// not a request).
bool NextRequest(WorkRequest* request) {
  int fds[kMostDescriptors];
  std::size_t count = 0;
  const Received got =
      ReceiveWithDescriptors(kWork, kZygoteMaxPayload, &request->payload, fds, &count);
  if (got != Received::kMessage || count != 3) {
    for (std::size_t i = 0; i < count; ++i) close(fds[i]);
    return false;
  }
  request->out = fds[0];
  request->err = fds[1];
  request->directory = fds[2];
  return true;
}

// Everything written handed on, then the streams as a new process has them: nothing buffered,
// no error or end remembered, standard output and error on /dev/null (the request's pipes
// closed, so that the server reads their end).
void ResetStreams(int null) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  for (std::FILE* stream : {stdout, stderr}) {
    __fpurge(stream);
    clearerr(stream);
  }
  for (std::ios* stream : {static_cast<std::ios*>(&std::cout), static_cast<std::ios*>(&std::cerr),
                           static_cast<std::ios*>(&std::clog)}) {
    stream->clear();
  }
  dup2(null, 1);
  dup2(null, 2);
}

// Runs one request in its directory with its descriptors; its exit status.
int Serve(const WorkRequest& request, int null) {
  int status = 127;
  if (fchdir(request.directory) == 0 && dup2(request.out, 1) >= 0 && dup2(request.err, 2) >= 0) {
    close(request.out);
    close(request.err);
    close(request.directory);
    status = RunMainOf(request.payload);
  } else {
    close(request.out);
    close(request.err);
    close(request.directory);
  }
  ResetStreams(null);
  return status;
}

// Whether the worker has done enough: many requests, much memory, or a stop signal that came
// after its run had ended (it would stop the next one at once).
bool Retiring(int served) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return served >= kMostRequests || usage.ru_maxrss > kMostPeakKiB || StopRequested();
}

}  // namespace

int RunMainOf(const std::string& payload) {
  std::vector<std::string> words = ZygoteWords(payload);
  std::vector<char*> argv;
  std::string name = "rfstage";
  argv.push_back(name.data());
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  try {
    return Main(static_cast<int>(argv.size() - 1), argv.data());
  } catch (const std::bad_alloc&) {
    OutOfMemoryLine();
    return 1;
  }
}

[[noreturn]] void RunWorker(int work, pid_t starter) {
  // It ends with its starter (the server then starts requests otherwise).
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != starter) _exit(0);
  prctl(PR_SET_NAME, "rfstage");
  // The socket and /dev/null above the numbers they are moved to, then there, and nothing
  // else of the starter's open.
  constexpr int kNull = kWork + 1;
  constexpr int kAbove = 16;
  const int opened = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int null = opened < 0 ? -1 : fcntl(opened, F_DUPFD, kAbove);
  const int socket = fcntl(work, F_DUPFD, kAbove);
  if (null < 0 || socket < 0 || dup2(socket, kWork) < 0 || dup2(null, kNull) < 0 ||
      dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0) {
    _exit(127);
  }
  close_range(kNull + 1, ~0U, 0);
  // Nor does a program a run starts (a renderer) hold the socket.
  fcntl(kWork, F_SETFD, FD_CLOEXEC);
  fcntl(kNull, F_SETFD, FD_CLOEXEC);
  ResetSignals();
  for (int served = 1;; ++served) {
    WorkRequest request;
    if (!NextRequest(&request)) _exit(0);
    WorkerReply reply;
    reply.exit_status = Serve(request, kNull);
    // Before the answer: a stop signal once it has gone acts as on an idle process; one that
    // came before was noted by the run's handler and retires the worker.
    ResetSignals();
    reply.retiring = Retiring(served) ? 1 : 0;
    if (send(kWork, &reply, sizeof reply, MSG_NOSIGNAL) != sizeof reply || reply.retiring) {
      _exit(0);
    }
  }
}

}  // namespace rfstage
