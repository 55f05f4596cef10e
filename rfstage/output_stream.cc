/*
 * Writes and flushes a stdio stream, and leaves it alone after the first failure. Write and Flush
 * both hide the bar, if there is one, before the stdio call and report trouble through Fail, whose
 * errno value reason() later turns into text. StdoutWritten stands apart and checks standard
 * output itself.
 */
#include "rfstage/output_stream.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "rfstage/error_line.h"

namespace rfstage {

bool OutputStream::Write(std::string_view text) {
  if (failed() || text.empty()) return !failed();
  std::unique_lock<std::mutex> hidden;
  if (bar_ != nullptr) hidden = bar_->Hide();
  // Cleared so that a failure which sets no errno is recorded as 0, for which reason() is empty.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::ferror(file_)) {
    Fail(errno);
    return false;
  }
  if (bar_ != nullptr) bar_->SetLineOpen(text.back() != '\n');
  return true;
}

bool OutputStream::Flush() {
  if (failed()) return false;
  std::unique_lock<std::mutex> hidden;
  if (bar_ != nullptr) hidden = bar_->Hide();
  errno = 0;
  if (std::fflush(file_) != 0 || std::ferror(file_)) {
    Fail(errno);
    return false;
  }
  return true;
}

void OutputStream::Fail(int error) {
  error_ = error;
  // Stored after error_ with release order, so a thread that sees the flag in reason() also sees
  // the number.
  failed_.store(true, std::memory_order_release);
}

std::string OutputStream::reason() const {
  if (!failed_.load(std::memory_order_acquire) || error_ == 0) return {};
  return std::strerror(error_);
}

bool StdoutWritten() {
  std::cout.flush();
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && !std::ferror(stdout) && std::cout.good()) return true;
  ErrorLine(std::string("cannot write the output") +
            (!flushed && error != 0 ? std::string(": ") + std::strerror(error) : ""));
  return false;
}

}  // namespace rfstage
