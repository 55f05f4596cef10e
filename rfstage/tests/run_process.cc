/*
 * Splits an argument list into program and arguments, hands them to the shared runner with a
 * two-minute limit and turns the result into a Ran.
 */
#include "rfstage/tests/run_process.h"

#include <chrono>

#include "tests/support/program_run.h"

namespace rfstage::testing {

Ran RunProcess(const std::vector<std::string>& argv, const std::string& input,
               const std::string& directory, const std::vector<std::string>& environment) {
  // argv must not be empty, since its first element is the program.
  test_support::RunRequest request = test_support::RequestFor(argv.front(), directory, input);
  request.arguments.assign(argv.begin() + 1, argv.end());
  request.environment = environment;
  request.limit = std::chrono::milliseconds(120'000);  // a long sweep under the sanitizers
  const test_support::RunResult result = test_support::RunProgram(request);
  return {result.exited ? result.status : -1, result.out, result.err};
}

}  // namespace rfstage::testing
