// Runs a program with arguments through the tests' shared runner: typed text on stdin,
// stdout and stderr captured.
#ifndef RFSTAGE_TESTS_RUN_PROCESS_H_
#define RFSTAGE_TESTS_RUN_PROCESS_H_

#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace rfstage::testing {

/// How a run ended and what it wrote.
struct Ran {
  int status = -1;  ///< exit status, or -1 when killed by a signal or the time limit
  std::string out;  ///< stdout
  std::string err;  ///< stderr
};

/// Runs `argv` (argv[0] the program's path) in `directory` (empty: the current one) with
/// `input` on stdin and `environment` (NAME=value) added to the child's environment.
Ran RunProcess(const std::vector<std::string>& argv, const std::string& input = "",
               const std::string& directory = "", const std::vector<std::string>& environment = {});

/// A fresh temporary directory, removed with its contents at the end of the object.
using TempDir = test_support::ScratchDirectory;

}  // namespace rfstage::testing

#endif  // RFSTAGE_TESTS_RUN_PROCESS_H_
