// The server's side of the process starter: starting it, asking it for a child, and the
// child's signals and end.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "rfstage/descriptor_message.h"
#include "rfstage/zygote.h"
#include "rfstage/zygote_protocol.h"

namespace rfstage {

namespace {

// One starter: the server's end of its control socket, and whether it has ended.
struct Starter {
  pid_t pid = -1;
  int control = -1;
  std::atomic<bool> ended{false};
};

// The starters (fixed once the server runs), taken in turn.
std::vector<std::unique_ptr<Starter>> starters;
std::atomic<unsigned> next{0};
std::atomic<bool> said{false};

// Notes that a starter has ended; when none is left, says once that requests now start
// rfstage as a new program.
void Ended(Starter* starter) {
  // It no longer answers: it is ended for certain (its children run on) and collected.
  if (!starter->ended.exchange(true)) {
    kill(starter->pid, SIGKILL);
    waitpid(starter->pid, nullptr, 0);
  }
  for (const auto& each : starters) {
    if (!each->ended) return;
  }
  if (!said.exchange(true)) {
    std::fputs(
        "rfstage: serve: the process starter has ended; each request now starts "
        "rfstage as a new program\n",
        stderr);
  }
}

// The next starter that has not ended; nullptr when none is left.
Starter* NextStarter() {
  const std::size_t count = starters.size();
  for (std::size_t tried = 0; tried < count; ++tried) {
    Starter* starter = starters[next++ % count].get();
    if (!starter->ended) return starter;
  }
  return nullptr;
}

// Reads the starter's answer: the pid, and a pidfd when it sent one. 0 when the starter has
// gone, -1 when it could not fork.
pid_t ReceivePid(int channel, int* pidfd) {
  std::string payload;
  int fds[kMostDescriptors];
  std::size_t count = 0;
  pid_t pid = 0;
  const Received got = ReceiveWithDescriptors(channel, sizeof pid, &payload, fds, &count);
  if (got == Received::kMessage && payload.size() == sizeof pid) {
    std::memcpy(&pid, payload.data(), sizeof pid);
    if (count > 0) *pidfd = fds[0];
  }
  for (std::size_t i = pid == 0 ? 0 : 1; i < count; ++i) close(fds[i]);
  return pid;
}

// The starter's answer to a request sent (or not) on its control socket with the channel
// `channel`: the child it forked. False when it could not fork or has ended.
bool Started(Starter* starter, bool sent, int channel, ZygoteChild* child) {
  int pidfd = -1;
  const pid_t pid = sent ? ReceivePid(channel, &pidfd) : 0;
  if (pid <= 0) {
    close(channel);
    if (pid == 0) Ended(starter);
    return false;
  }
  *child = {pid, pidfd, channel};
  return true;
}

}  // namespace

bool StartZygote(int count) {
  for (int i = 0; i < count; ++i) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) break;
    const pid_t pid = fork();
    if (pid == 0) {
      close(ends[0]);
      for (const auto& starter : starters) close(starter->control);
      RunZygote(ends[1]);
    }
    close(ends[1]);
    if (pid < 0) {
      close(ends[0]);
      break;
    }
    starters.push_back(std::make_unique<Starter>());
    starters.back()->pid = pid;
    starters.back()->control = ends[0];
  }
  return !starters.empty();
}

bool StartInZygote(const std::vector<std::string>& arguments, int out, int err, int directory,
                   ZygoteChild* child) {
  const std::string payload = static_cast<char>(StarterAsk::kRun) + ZygotePayload(arguments);
  Starter* starter = NextStarter();
  if (starter == nullptr || payload.size() > kZygoteMaxPayload + 1) return false;
  int channel[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, channel) != 0) return false;
  const int fds[4] = {out, err, directory, channel[1]};
  const bool sent = SendWithDescriptors(starter->control, payload, fds, std::size(fds));
  close(channel[1]);
  return Started(starter, sent, channel[0], child);
}

bool StartWorkerInZygote(int work, ZygoteChild* child) {
  Starter* starter = NextStarter();
  if (starter == nullptr) return false;
  int channel[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, channel) != 0) return false;
  const int fds[2] = {work, channel[1]};
  const std::string ask(1, static_cast<char>(StarterAsk::kWorker));
  const bool sent = SendWithDescriptors(starter->control, ask, fds, std::size(fds));
  close(channel[1]);
  return Started(starter, sent, channel[0], child);
}

int WaitZygoteChild(const ZygoteChild& child) {
  int status = 0;
  ssize_t n = -1;
  while ((n = recv(child.channel, &status, sizeof status, 0)) < 0 && errno == EINTR) {
  }
  if (n == static_cast<ssize_t>(sizeof status)) return status;
  if (child.pidfd >= 0) {
    pollfd end = {child.pidfd, POLLIN, 0};
    while (poll(&end, 1, -1) < 0 && errno == EINTR) {
    }
  }
  return SIGKILL;  // as waitpid reports a child killed by SIGKILL
}

void SignalZygoteChild(const ZygoteChild& child, int signal) {
  if (child.pidfd >= 0) {
    syscall(SYS_pidfd_send_signal, child.pidfd, signal, nullptr, 0);
  } else {
    kill(child.pid, signal);
  }
}

}  // namespace rfstage
