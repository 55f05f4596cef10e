// Runs a real program as a child process the way a script would: its command-line arguments,
// chosen bytes (a file or a pipe) or an endless stream on stdin, stdout to a file, /dev/full
// or a pipe that is closed early, a time limit, and optionally another user id and resource
// limits. Shared by every test that runs a finished program without a terminal.
#ifndef TESTS_SUPPORT_PROGRAM_RUN_H_
#define TESTS_SUPPORT_PROGRAM_RUN_H_

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

/// Where the program's stdout goes.
enum class OutputTo {
  Capture,              ///< collected for the result
  DevFull,              ///< /dev/full: every write fails with "no space left"
  ClosedPipe,           ///< a pipe whose read end is closed before the program starts
  PipeClosedAfterSome,  ///< a pipe that is read for a while, then closed
};

/// What the program's stdin is.
enum class InputFrom {
  File,  ///< a file holding the input (seekable, read at once)
  Pipe,  ///< a pipe fed with the input, then closed (or fed the endless line for ever)
};

/// What the program inherits for SIGPIPE.
enum class BrokenPipeSignal {
  Default,  ///< a write to a closed pipe kills the program
  Ignored,  ///< a write to a closed pipe fails with EPIPE
};

/// Everything about one run.
struct RunRequest {
  std::string program;                 ///< the executable (relative to the caller's directory)
  std::vector<std::string> arguments;  ///< argv[1] onwards; argv[0] is `program` as given
  std::string directory;               ///< working directory of the run (empty: the caller's)
  std::string input;                   ///< bytes on stdin (a file) ...
  std::string endless_line;  ///< ... or, when not empty, input then this line for ever (a pipe)
  InputFrom input_from = InputFrom::File;    ///< a file, or a pipe (always, with an endless line)
  bool nonblocking_input = false;            ///< with a pipe: the child's stdin is O_NONBLOCK
  std::chrono::milliseconds input_delay{0};  ///< with a pipe: nothing is written before this
  OutputTo output = OutputTo::Capture;       ///< where stdout goes
  std::size_t read_before_close = 1 << 14;   ///< bytes of stdout read before the pipe closes
  bool stderr_to_dev_full = false;           ///< stderr to /dev/full instead of captured
  BrokenPipeSignal broken_pipe = BrokenPipeSignal::Default;  ///< SIGPIPE of the child
  std::chrono::milliseconds limit{10000};      ///< time limit; the run is killed after it
  std::optional<uid_t> user;                   ///< user and group id to run under (needs root)
  std::optional<unsigned long> process_limit;  ///< RLIMIT_NPROC of the child
  std::size_t output_limit = std::size_t{64} << 20;  ///< RLIMIT_FSIZE: largest captured output
  std::vector<std::string> environment;              ///< NAME=value entries added to the child's
};

/// A run of `program` in `directory` with `input` on stdin, everything else as by default.
RunRequest RequestFor(const std::string& program, const std::string& directory,
                      const std::string& input = "");

/// How a run ended and what it printed.
struct RunResult {
  bool started = false;    ///< the child was created and the program executed
  bool timed_out = false;  ///< killed at the time limit
  bool exited = false;     ///< ended by exit(); otherwise by a signal
  int status = -1;         ///< exit status when `exited`
  int signal = 0;          ///< terminating signal when not `exited`
  std::string out;         ///< stdout (Capture), or what was read of the pipe
  std::string err;         ///< stderr, unless sent to /dev/full
  double seconds = 0;      ///< wall time of the run

  /// One line: how the run ended, e.g. "exit status 1" or "killed by signal 13 (SIGPIPE)".
  std::string Ending() const;
};

/// Runs the program; never waits longer than the time limit (plus the reaping of the child).
RunResult RunProgram(const RunRequest& request);

/// The bytes shown readably: printable ASCII as it is, everything else as \xNN (\n as \n).
std::string Escaped(std::string_view bytes);

}  // namespace test_support

#endif  // TESTS_SUPPORT_PROGRAM_RUN_H_
