// A run of rfstage itself in another process for one request of the server (a worker, a child
// of a starter, or a new program): the argument vector as an array (no shell), its standard
// output read as it comes, its standard error kept (the one error line), a time limit after
// which it is asked to stop (it ends on a whole row) and then killed.
#ifndef RFSTAGE_CHILD_PROCESS_H_
#define RFSTAGE_CHILD_PROCESS_H_

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "rfstage/worker_pool.h"
#include "rfstage/zygote.h"

namespace rfstage {

/// What one read from the child gave.
enum class ChildRead {
  kData,   ///< some bytes of its standard output
  kEnd,    ///< its standard output ended
  kError,  ///< it could not be read
};

/// One child process running `program` with `arguments`.
class ChildProcess {
 public:
  /// Starts rfstage with `arguments` in the directory `directory`: in one of the server's
  /// workers, else forked by a process starter, else `program` (argv[0] "rfstage") as a new
  /// program; ok() says whether it started. It is asked to stop at `deadline` or once `stop`
  /// is set.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& directory, std::chrono::steady_clock::time_point deadline,
               const std::atomic<bool>& stop);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  /// Kills the child when it still runs and collects it.
  ~ChildProcess();

  /// Whether the child was started.
  bool ok() const { return pid_ > 0; }
  /// Waits for the next bytes of its output (appended to `*data`), past the deadline asking
  /// it to stop (SIGTERM), and a few seconds later killing it. A worker that ended before it
  /// wrote anything, on no signal of the server's (it ended while idle, the request racing
  /// its end), is passed over: the request starts again once, otherwise.
  ChildRead Read(std::string* data);
  /// Waits for the child's end: its exit status, or 128 + the signal that ended it.
  int Wait();
  /// What it wrote on its standard error.
  const std::string& error_text() const { return error_; }
  /// Asks the child to stop on a whole row (SIGTERM).
  void Stop();

 private:
  void Start();
  ChildRead ReadOnce(std::string* data);
  bool LostBeforeWriting();
  void DrainError();
  void Signal(int signal);
  bool StartInWorker(const std::vector<std::string>& arguments, int directory, int out, int err);
  bool StartInZygote(const std::vector<std::string>& arguments, int directory, int out, int err);
  int WaitWorker();
  void Spawn(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& directory, int out, int err);
  std::string program_;
  std::vector<std::string> arguments_;
  std::string directory_;
  pid_t pid_ = -1;
  std::unique_ptr<Worker> worker_;  ///< the worker running it, when it runs in one
  ZygoteChild forked_;              ///< the starter's child, when it was started so
  int out_ = -1;
  int err_ = -1;
  int status_ = -1;
  bool stopped_ = false;
  bool signalled_ = false;  ///< a signal was sent: its worker (if any) is not given back
  bool written_ = false;    ///< some output came
  bool lost_ = false;       ///< its worker ended without answering
  bool retried_ = false;    ///< started a second time after a lost worker
  std::chrono::steady_clock::time_point deadline_;
  const std::atomic<bool>& stop_;
  std::string error_;
};

}  // namespace rfstage

#endif  // RFSTAGE_CHILD_PROCESS_H_
