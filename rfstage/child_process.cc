#include "rfstage/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace rfstage {

namespace {

// How long a child asked to stop has before it is killed.
constexpr std::chrono::seconds kGrace{3};

// A pipe whose ends close on exec; false when none could be made.
bool MakePipe(int ends[2]) { return pipe2(ends, O_CLOEXEC) == 0; }

// The spawn attributes: no blocked signals and the default action of those the server
// handles, so that the child stops on SIGTERM as the command line does.
void ResetSignals(posix_spawnattr_t* attributes) {
  posix_spawnattr_init(attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(attributes, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGTERM, SIGPIPE, SIGHUP}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(attributes, &defaults);
  posix_spawnattr_setflags(attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& directory,
                           std::chrono::steady_clock::time_point deadline,
                           const std::atomic<bool>& stop)
    : program_(program),
      arguments_(arguments),
      directory_(directory),
      deadline_(deadline),
      stop_(stop) {
  Start();
}

void ChildProcess::Start() {
  const std::vector<std::string>& arguments = arguments_;
  const std::string& directory = directory_;
  int out[2];
  int err[2];
  if (!MakePipe(out)) return;
  if (!MakePipe(err)) {
    close(out[0]);
    close(out[1]);
    return;
  }
  const int folder = open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0 || (!StartInWorker(arguments, folder, out[1], err[1]) &&
                     !StartInZygote(arguments, folder, out[1], err[1]))) {
    Spawn(program_, arguments, directory, out[1], err[1]);
  }
  if (folder >= 0) close(folder);
  close(out[1]);
  close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

bool ChildProcess::StartInWorker(const std::vector<std::string>& arguments, int directory, int out,
                                 int err) {
  // A worker that went away since it was last idle is passed over; a second miss means the
  // starters are gone or failing, and the request is started otherwise (as is an argument
  // vector too long for one message).
  if (!Worker::Fits(arguments)) return false;
  for (int tries = 0; tries < 2; ++tries) {
    worker_ = TakeWorker();
    if (worker_ == nullptr) return false;
    if (worker_->Send(arguments, out, err, directory)) {
      pid_ = worker_->process().pid;
      return true;
    }
    worker_.reset();
  }
  return false;
}

bool ChildProcess::StartInZygote(const std::vector<std::string>& arguments, int directory, int out,
                                 int err) {
  const bool started = rfstage::StartInZygote(arguments, out, err, directory, &forked_);
  if (started) pid_ = forked_.pid;
  return started;
}

void ChildProcess::Spawn(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& directory, int out, int err) {
  std::vector<char*> argv;
  std::string name = "rfstage";
  argv.push_back(name.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  // Nothing else of the server's (its sockets) reaches the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  ResetSignals(&attributes);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) == 0) {
    pid_ = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
}

void ChildProcess::Signal(int signal) {
  signalled_ = true;
  if (worker_ != nullptr) {
    SignalZygoteChild(worker_->process(), signal);
  } else if (forked_.pid > 0) {
    SignalZygoteChild(forked_, signal);
  } else {
    kill(pid_, signal);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && status_ < 0) {
    Signal(SIGKILL);
    Wait();
  }
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
  if (forked_.pidfd >= 0) close(forked_.pidfd);
  if (forked_.channel >= 0) close(forked_.channel);
}

void ChildProcess::Stop() {
  if (pid_ > 0 && status_ < 0 && !stopped_) {
    Signal(SIGTERM);
    stopped_ = true;
    deadline_ = std::chrono::steady_clock::now() + kGrace;
  }
}

void ChildProcess::DrainError() {
  char buffer[4096];
  const ssize_t n = read(err_, buffer, sizeof buffer);
  if (n > 0 && error_.size() < (1 << 16)) error_.append(buffer, static_cast<std::size_t>(n));
  if (n == 0) {
    close(err_);
    err_ = -1;
  }
}

ChildRead ChildProcess::Read(std::string* data) {
  const ChildRead read = ReadOnce(data);
  if (read != ChildRead::kEnd || !LostBeforeWriting()) return read;
  Start();
  return ReadOnce(data);
}

bool ChildProcess::LostBeforeWriting() {
  if (worker_ == nullptr || signalled_ || written_ || retried_) return false;
  Wait();
  if (!lost_ || !error_.empty()) return false;
  retried_ = true;
  lost_ = false;
  status_ = -1;
  pid_ = -1;
  return true;
}

ChildRead ChildProcess::ReadOnce(std::string* data) {
  while (out_ >= 0) {
    if (stop_) Stop();
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline_) {
      if (stopped_) {
        Signal(SIGKILL);
      } else {
        Stop();
      }
    }
    // Awake at least every 100 ms to see the server's stop.
    const auto left = std::min(std::chrono::milliseconds(100),
                               std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - now));
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    const int ready = poll(fds, err_ >= 0 ? 2 : 1, static_cast<int>(std::max<long>(left.count(), 1)));
    if (ready < 0 && errno != EINTR) return ChildRead::kError;
    if (ready <= 0) continue;
    if (err_ >= 0 && fds[1].revents != 0) DrainError();
    if (fds[0].revents == 0) continue;
    char buffer[1 << 16];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ChildRead::kError;
    if (n == 0) break;
    data->append(buffer, static_cast<std::size_t>(n));
    written_ = true;
    return ChildRead::kData;
  }
  if (out_ >= 0) {
    close(out_);
    out_ = -1;
  }
  return ChildRead::kEnd;
}

int ChildProcess::Wait() {
  if (status_ >= 0 || pid_ <= 0) return status_;
  while (err_ >= 0) DrainError();
  int status = 0;
  if (worker_ != nullptr) {
    status = WaitWorker();
  } else if (forked_.pid > 0) {
    status = WaitZygoteChild(forked_);
  } else {
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

}  // namespace rfstage

namespace rfstage {

int ChildProcess::WaitWorker() {
  WorkerReply reply;
  if (!worker_->Replied(&reply)) {
    // It ended in the request (a stop signal, a crash), or before it: its wait status is the
    // starter's.
    const int status = WaitZygoteChild(worker_->process());
    worker_.reset();
    lost_ = true;
    return status;
  }
  if (!signalled_ && reply.retiring == 0) GiveWorker(std::move(worker_));
  worker_.reset();
  return (reply.exit_status & 0xff) << 8;  // as waitpid reports an exit with that status
}

}  // namespace rfstage
