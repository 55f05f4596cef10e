// The process starter of `rfstage serve`: a single-threaded process forked when the server
// starts, before any thread exists, with rfstage already loaded. For each request the server
// hands it the argument vector and the descriptors (standard output and error, the working
// directory, a channel of the request's own); it forks a child that runs rfstage's Main in
// that directory with only those descriptors open, reports the child's pid on the channel and,
// once the child has ended, its wait status. Forking it costs a fraction of starting rfstage
// as a new program. It also forks the server's workers (worker_pool.h), which run request
// after request without a fork each.
#ifndef RFSTAGE_ZYGOTE_H_
#define RFSTAGE_ZYGOTE_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace rfstage {

/// A child the starter forked for one request.
struct ZygoteChild {
  pid_t pid = -1;   ///< its process id
  int pidfd = -1;   ///< a descriptor of the process (signals reach it and no reused pid)
  int channel = -1;  ///< where its wait status comes once it has ended
};

/// Forks `count` starters (requests go to them in turn); to be called before any thread
/// exists. False when none could be made (the children are then started as new programs).
bool StartZygote(int count);

/// Asks the starter for a child running rfstage's Main with `arguments` (argv[1...]) in the
/// directory `directory` (a descriptor), standard input /dev/null, standard output `out` and
/// error `err`. False when there is no starter or it could not fork: the caller starts the
/// program itself. A starter that has ended is passed over; once none is left, says so once on
/// standard error.
bool StartInZygote(const std::vector<std::string>& arguments, int out, int err, int directory,
                   ZygoteChild* child);

/// Asks the starter for a worker on the other end of the socket `work` (a SOCK_SEQPACKET
/// pair's end, see RunWorker). False when there is no starter or it could not fork.
bool StartWorkerInZygote(int work, ZygoteChild* child);

/// Waits for the wait status of a child of the starter (as waitpid gives it); when the
/// starter ended before it could say, waits for the child's end and gives a kill by SIGKILL.
int WaitZygoteChild(const ZygoteChild& child);

/// Sends `signal` to a child of the starter.
void SignalZygoteChild(const ZygoteChild& child, int signal);

}  // namespace rfstage

#endif  // RFSTAGE_ZYGOTE_H_
