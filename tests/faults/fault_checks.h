// What every fault test asks of a program's error output: one readable line that names the
// program, and nothing that a terminal would take as a control sequence.
#ifndef TESTS_FAULTS_FAULT_CHECKS_H_
#define TESTS_FAULTS_FAULT_CHECKS_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/program_run.h"

/// Position and value of the first control byte (below 32 or 127) other than a line end
/// ("" when there is none).
std::string FirstControlByte(std::string_view bytes);

/// `err` is exactly one line that starts with `prefix`, ends with a line end, holds no
/// control byte and matches the extended regular expression `says` (case ignored).
::testing::AssertionResult IsOneLineReport(const std::string& err, const std::string& prefix,
                                           const std::string& says);

/// The run ended on its own (not at the time limit) with exit status `status`.
::testing::AssertionResult EndedWithStatus(const test_support::RunResult& run, int status);

/// The run ended on its own, killed by SIGPIPE or with a non-zero exit status.
::testing::AssertionResult EndedLikeAUnixTool(const test_support::RunResult& run);

/// Test names of a parameterised suite: the `name` member of each case.
struct NameOfCase {
  /// The case's name.
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    return test.param.name;
  }
};

/// A CP866 text in the bytes this build writes to the terminal.
std::string OnTerminal(std::string_view cp866);

#endif  // TESTS_FAULTS_FAULT_CHECKS_H_
