/*
 * Judges a finished program run in gtest terms: how the process ended, and whether its stderr is a
 * single readable error line. Each check works only on its arguments and returns an assertion
 * result whose failure text tells what was seen instead. The line check relies on the control-byte
 * scan, which returns an empty string when it finds nothing to report.
 */
#include "tests/faults/fault_checks.h"

#include <signal.h>

#include <regex>

#include "console/encoding.h"

using test_support::Escaped;
using test_support::RunResult;

using kit::ToTerminal;

namespace {

bool IsControl(unsigned char byte) { return byte < 32 || byte == 127; }

}  // namespace

std::string FirstControlByte(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The cast matters where char is signed: a byte from 128 up would turn negative and count as
    // below 32.
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte != '\n' && IsControl(byte)) {
      return "byte " + std::to_string(i) + " is " + Escaped(bytes.substr(i, 1));
    }
  }
  return "";
}

::testing::AssertionResult IsOneLineReport(const std::string& err, const std::string& prefix,
                                           const std::string& says) {
  const auto failure = [&](const std::string& why) {
    return ::testing::AssertionFailure() << why << "; stderr was \"" << Escaped(err) << "\"";
  };
  if (err.empty() || err.back() != '\n') return failure("no line ending in a line end");
  // The last byte is known to be a line end by now, so the first line end found must be that same
  // byte.
  if (err.find('\n') != err.size() - 1) return failure("more than one line");
  if (err.compare(0, prefix.size(), prefix) != 0) return failure("not starting \"" + prefix + "\"");
  const std::string control = FirstControlByte(err);
  if (!control.empty()) return failure("a control byte reaches the terminal: " + control);
  // The wording is a POSIX extended pattern, matched anywhere in the line without regard to case.
  const std::regex pattern(says, std::regex::extended | std::regex::icase);
  if (!std::regex_search(err, pattern)) return failure("does not say /" + says + "/");
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult EndedWithStatus(const RunResult& run, int status) {
  if (run.started && !run.timed_out && run.exited && run.status == status) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "expected exit status " << status << ", got "
                                       << run.Ending() << " after " << run.seconds << " s";
}

::testing::AssertionResult EndedLikeAUnixTool(const RunResult& run) {
  // Death by a signal other than SIGPIPE does not pass, and neither does exit status 0.
  const bool pipe_signal = !run.exited && run.signal == SIGPIPE;
  const bool failed = run.exited && run.status != 0;
  if (run.started && !run.timed_out && (pipe_signal || failed)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "expected SIGPIPE or a non-zero exit status, got "
                                       << run.Ending() << " after " << run.seconds << " s";
}

std::string OnTerminal(std::string_view cp866) { return ToTerminal(cp866); }
