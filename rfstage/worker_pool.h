// The server's workers: processes forked by the process starters that each run one request
// after another (see RunWorker), so that a request costs no fork and no process's end. A
// worker is taken for one request and given back once it has answered it whole; one that was
// signalled (a time limit, the server's end, a client gone), that ended, or that retires is
// not given back, and another is forked when needed.
#ifndef RFSTAGE_WORKER_POOL_H_
#define RFSTAGE_WORKER_POOL_H_

#include <memory>
#include <string>
#include <vector>

#include "rfstage/zygote.h"
#include "rfstage/zygote_protocol.h"

namespace rfstage {

/// One worker process.
class Worker {
 public:
  /// A worker forked by a starter on the other end of `work`.
  Worker(const ZygoteChild& process, int work) : process_(process), work_(work) {}
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  /// Closes the server's descriptors of it (a worker still running then ends by itself).
  ~Worker();

  /// Its pid, pidfd and the starter's channel for its wait status.
  const ZygoteChild& process() const { return process_; }
  /// Whether an argument vector fits in one message to a worker.
  static bool Fits(const std::vector<std::string>& arguments);
  /// Hands it a request: the argument vector (argv[1...]) and standard output, standard error
  /// and the working directory (the worker gets copies); false when it has gone.
  bool Send(const std::vector<std::string>& arguments, int out, int err, int directory) const;
  /// Waits for its answer to the request; false when it ended first (its wait status then
  /// comes from WaitZygoteChild).
  bool Replied(WorkerReply* reply) const;
  /// Whether it is still there and idle: nothing on its socket, no end.
  bool Idle() const;

 private:
  ZygoteChild process_;
  int work_ = -1;
};

/// A worker for one request: an idle one, else one a starter forks now; nullptr when there is
/// no starter or it could not fork.
std::unique_ptr<Worker> TakeWorker();

/// Gives back a worker that has answered its request whole and may take another.
void GiveWorker(std::unique_ptr<Worker> worker);

}  // namespace rfstage

#endif  // RFSTAGE_WORKER_POOL_H_
