// The stream the rows go to. It remembers the first write that failed (a full disk, a pipe
// whose reader is gone), so that a sweep stops there instead of computing on for nothing,
// and it keeps the progress bar off the terminal while rows are written to the same one.
#ifndef RFSTAGE_OUTPUT_STREAM_H_
#define RFSTAGE_OUTPUT_STREAM_H_

#include <atomic>
#include <cstdio>
#include <string>
#include <string_view>

#include "rfstage/progress.h"

namespace rfstage {

/// A stdio stream that notes its first failure; one thread writes at a time, any may ask.
class OutputStream {
 public:
  /// Writes onto `file`, which must outlive the stream.
  explicit OutputStream(std::FILE* file) : file_(file) {}
  /// Writes `text`; once a write failed, writes nothing more. False when it failed.
  bool Write(std::string_view text);
  /// Hands everything buffered to the system; false when it failed.
  bool Flush();
  /// Whether a write has failed.
  bool failed() const { return failed_.load(std::memory_order_relaxed); }
  /// Why the first write failed ("No space left on device"), or empty.
  std::string reason() const;
  /// Clears `bar` before each write and keeps it off a line a write left open: the rows go
  /// to the terminal the bar is drawn on.
  void ShareTerminalWith(Progress* bar) { bar_ = bar; }

 private:
  void Fail(int error);

  std::FILE* file_;
  Progress* bar_ = nullptr;
  std::atomic<bool> failed_{false};
  int error_ = 0;  // errno of the failure, kept as a number: no memory is taken to fail
};

/// Flushes stdout after text written through std::cout (--help, --version); false, after an
/// error line, when it could not be written.
bool StdoutWritten();

}  // namespace rfstage

#endif  // RFSTAGE_OUTPUT_STREAM_H_
