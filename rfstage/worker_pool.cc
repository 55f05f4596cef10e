#include "rfstage/worker_pool.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "rfstage/descriptor_message.h"

namespace rfstage {

namespace {

// The most idle workers kept; more are let go (they end when their socket closes).
constexpr std::size_t kMostIdle = 1024;

// The idle workers, the one given back last taken first (its memory is the warmest).
std::mutex idle_mutex;
std::vector<std::unique_ptr<Worker>>& IdleWorkers() {
  static auto* idle = new std::vector<std::unique_ptr<Worker>>();
  return *idle;
}

// The most recently idle worker, or nullptr.
std::unique_ptr<Worker> PopIdle() {
  std::lock_guard lock(idle_mutex);
  std::vector<std::unique_ptr<Worker>>& idle = IdleWorkers();
  if (idle.empty()) return nullptr;
  std::unique_ptr<Worker> worker = std::move(idle.back());
  idle.pop_back();
  return worker;
}

}  // namespace

Worker::~Worker() {
  for (const int fd : {work_, process_.pidfd, process_.channel}) {
    if (fd >= 0) close(fd);
  }
}

bool Worker::Fits(const std::vector<std::string>& arguments) {
  std::size_t size = 0;
  for (const std::string& word : arguments) size += word.size() + 1;
  return size <= kZygoteMaxPayload;
}

bool Worker::Send(const std::vector<std::string>& arguments, int out, int err,
                  int directory) const {
  const std::string payload = ZygotePayload(arguments);
  if (payload.size() > kZygoteMaxPayload) return false;
  const int fds[3] = {out, err, directory};
  return SendWithDescriptors(work_, payload, fds, 3);
}

bool Worker::Replied(WorkerReply* reply) const {
  ssize_t n = -1;
  while ((n = recv(work_, reply, sizeof *reply, 0)) < 0 && errno == EINTR) {
  }
  return n == static_cast<ssize_t>(sizeof *reply);
}

bool Worker::Idle() const {
  pollfd state = {work_, POLLIN, 0};
  return poll(&state, 1, 0) == 0;
}

std::unique_ptr<Worker> TakeWorker() {
  while (std::unique_ptr<Worker> worker = PopIdle()) {
    // One that has ended since (its starter ended, a signal) is let go.
    if (worker->Idle()) return worker;
  }
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
  ZygoteChild process;
  const bool started = StartWorkerInZygote(ends[1], &process);
  close(ends[1]);
  if (!started) {
    close(ends[0]);
    return nullptr;
  }
  return std::make_unique<Worker>(process, ends[0]);
}

void GiveWorker(std::unique_ptr<Worker> worker) {
  std::lock_guard lock(idle_mutex);
  std::vector<std::unique_ptr<Worker>>& idle = IdleWorkers();
  if (idle.size() < kMostIdle) idle.push_back(std::move(worker));
}

}  // namespace rfstage
