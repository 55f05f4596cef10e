// The process starter itself: its loop, which forks a child per request and reports the
// children's ends, and the child, which becomes rfstage's command line.
#include "rfstage/zygote.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string_view>

#include "rfstage/descriptor_message.h"
#include "rfstage/zygote_protocol.h"

namespace rfstage {

namespace {

// The descriptors of one request, in the order the server sends them.
struct RequestDescriptors {
  int out = -1;
  int err = -1;
  int directory = -1;
  int channel = -1;
};

// The signals, in the child, as a new program of the server's would have them: none blocked,
// those the server or the starter handle or ignore back to their default action.
void ResetSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGPIPE, SIGHUP, SIGCHLD}) std::signal(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The child: in the request's directory with only its descriptors open, rfstage's Main with
// the request's argument vector, and its status as the end of the process.
[[noreturn]] void RunChild(const std::string& payload, const RequestDescriptors& fds) {
  const int null = open("/dev/null", O_RDONLY);
  if (fchdir(fds.directory) != 0 || null < 0 || dup2(null, 0) < 0 || dup2(fds.out, 1) < 0 ||
      dup2(fds.err, 2) < 0) {
    _exit(127);
  }
  close_range(3, ~0U, 0);
  ResetSignals();
  prctl(PR_SET_NAME, "rfstage");
  const int status = RunMainOf(payload);
  // The streams flushed as main's return would, without the exit handlers of the server's
  // libraries (which have nothing of the child's to do).
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  _exit(status);
}

// What the starter was asked for: a run (its argument vector) or a worker.
struct StarterRequest {
  StarterAsk ask = StarterAsk::kRun;
  std::string payload;     // the argument vector of a run
  RequestDescriptors fds;  // a worker's socket comes as `out`
};

// Takes a message's descriptors as one of the two requests; false (the descriptors closed)
// when they are not what its first byte asks for.
bool TakeDescriptors(const int* received, std::size_t count, StarterRequest* request) {
  const bool run = request->ask == StarterAsk::kRun && count == 4;
  const bool worker = request->ask == StarterAsk::kWorker && count == 2;
  if (run) request->fds = {received[0], received[1], received[2], received[3]};
  if (worker) request->fds = {received[0], -1, -1, received[1]};
  if (!run && !worker) {
    for (std::size_t i = 0; i < count; ++i) close(received[i]);
  }
  return run || worker;
}

// Reads one request. False when the server has gone.
bool ReceiveRequest(int control, StarterRequest* request, bool* got) {
  *got = false;
  std::string payload;
  int received[kMostDescriptors];
  std::size_t count = 0;
  switch (ReceiveWithDescriptors(control, kZygoteMaxPayload + 1, &payload, received, &count)) {
    case Received::kEnd: return false;
    case Received::kError: return errno == EAGAIN;
    case Received::kMessage: break;
  }
  if (payload.empty()) {  // not a request of the server's; nothing to answer
    for (std::size_t i = 0; i < count; ++i) close(received[i]);
    return true;
  }
  request->ask = static_cast<StarterAsk>(payload[0]);
  request->payload.assign(payload, 1);
  *got = TakeDescriptors(received, count, request);
  return true;
}

// Forks the child of a request and tells the server its pid (and a pidfd of it); the channel
// is kept for its end. A pid of -1 says that it could not fork.
void StartChild(const StarterRequest& request, std::map<pid_t, int>* channels) {
  const RequestDescriptors& fds = request.fds;
  const pid_t starter = getpid();
  const pid_t pid = fork();
  if (pid == 0 && request.ask == StarterAsk::kWorker) RunWorker(fds.out, starter);
  if (pid == 0) RunChild(request.payload, fds);
  for (const int fd : {fds.out, fds.err, fds.directory}) {
    if (fd >= 0) close(fd);
  }
  const int pidfd = pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, pid, 0)) : -1;
  const std::string_view answer(reinterpret_cast<const char*>(&pid), sizeof pid);
  SendWithDescriptors(fds.channel, answer, &pidfd, pidfd >= 0 ? 1 : 0);
  if (pidfd >= 0) close(pidfd);
  if (pid > 0) {
    (*channels)[pid] = fds.channel;
  } else {
    close(fds.channel);
  }
}

// Collects the children that have ended and sends each one's wait status on its channel.
void ReapChildren(std::map<pid_t, int>* channels) {
  int status = 0;
  pid_t pid = 0;
  while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
    const auto found = channels->find(pid);
    if (found == channels->end()) continue;
    send(found->second, &status, sizeof status, MSG_NOSIGNAL);
    close(found->second);
    channels->erase(found);
  }
}

}  // namespace

[[noreturn]] void RunZygote(int control) {
  // It ends when the server does (its end of `control` closes), after its children: a Ctrl-C
  // or SIGTERM for the group is the server's and the children's to act on.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_IGN);
  const int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  dup2(null, 1);  // the server's own output (its address line) ends with the server
  close(null);
  sigset_t child_ended;
  sigemptyset(&child_ended);
  sigaddset(&child_ended, SIGCHLD);
  sigprocmask(SIG_BLOCK, &child_ended, nullptr);
  const int ended = signalfd(-1, &child_ended, SFD_CLOEXEC);
  std::map<pid_t, int> channels;
  bool open = true;
  while (open || !channels.empty()) {
    pollfd fds[2] = {{ended, POLLIN, 0}, {control, POLLIN, 0}};
    if (poll(fds, open ? 2 : 1, -1) < 0) continue;
    if (fds[0].revents != 0) {
      signalfd_siginfo info;
      if (read(ended, &info, sizeof info) < 0 && errno != EAGAIN && errno != EINTR) break;
      ReapChildren(&channels);
    }
    if (!open || fds[1].revents == 0) continue;
    StarterRequest request;
    bool got = false;
    open = ReceiveRequest(control, &request, &got);
    if (got) StartChild(request, &channels);
  }
  _exit(0);
}

}  // namespace rfstage
