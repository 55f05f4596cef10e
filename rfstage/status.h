// The one error model of rfstage: a function that can fail returns a Status (what went wrong
// and the line that says so); only the top of the program prints the line and turns the code
// into the exit status.
#ifndef RFSTAGE_STATUS_H_
#define RFSTAGE_STATUS_H_

#include <string>
#include <utility>

namespace rfstage {

/// The exit statuses of rfstage.
enum class ExitStatus : int {
  kOk = 0,         ///< every point was computed and written (faults are data)
  kFileError = 1,  ///< a file that cannot be read or written, or gnuplot that cannot run
  kUsage = 2,      ///< an unknown option or quantity, a malformed value: no rows written
};

/// The result of a step: ok, or a code and the message that explains it.
class Status {
 public:
  /// Success.
  Status() = default;
  /// Success.
  static Status Ok() { return {}; }
  /// A usage error: `message` names the option and the reason ("--freq: ...").
  static Status Usage(std::string message) { return {ExitStatus::kUsage, std::move(message)}; }
  /// A file, an output or gnuplot that failed: `message` says which and why.
  static Status FileError(std::string message) {
    return {ExitStatus::kFileError, std::move(message)};
  }

  /// Whether the step succeeded.
  bool ok() const { return code_ == ExitStatus::kOk; }
  /// The exit status this result calls for.
  ExitStatus code() const { return code_; }
  /// The error line without the program's name; empty when ok.
  const std::string& message() const { return message_; }

 private:
  Status(ExitStatus code, std::string message) : code_(code), message_(std::move(message)) {}
  ExitStatus code_ = ExitStatus::kOk;
  std::string message_;
};

}  // namespace rfstage

#endif  // RFSTAGE_STATUS_H_
