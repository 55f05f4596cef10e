#include "rfstage/tests/run_process.h"

#include <chrono>

#include "tests/support/program_run.h"

namespace rfstage::testing {

Ran RunProcess(const std::vector<std::string>& argv, const std::string& input,
               const std::string& directory, const std::vector<std::string>& environment) {
  RunRequest request = RequestFor(argv.front(), directory, input);
  request.arguments.assign(argv.begin() + 1, argv.end());
  request.environment = environment;
  request.limit = std::chrono::milliseconds(120'000);  // a long sweep under the sanitizers
  const RunResult result = RunProgram(request);
  return {result.exited ? result.status : -1, result.out, result.err};
}

}  // namespace rfstage::testing
