// The HTTP server of `rfstage serve` (its own program, rfstage-serve, so that the command line
// does not load the HTTP library): the page and its scripts, the description of the command
// line, and the API, which runs each request as rfstage's own command line in another process
// (one of the server's workers, see child_process.h).
#ifndef RFSTAGE_WEB_SERVER_H_
#define RFSTAGE_WEB_SERVER_H_

#include <string>

#include "rfstage/api_request.h"
#include "rfstage/status.h"

namespace rfstage {

/// The options of `rfstage serve`.
struct ServeOptions {
  int port = 8080;                   ///< --port (0: any free port)
  std::string listen = "127.0.0.1";  ///< --listen ADDRESS
  int jobs = 0;                      ///< --jobs: calculations at once (0: twice the processors)
  int time_limit = 60;               ///< --time-limit: seconds a request may calculate
};

/// The largest body of a request the server reads, in bytes.
inline constexpr std::size_t kMaxRequestBody = 1 << 20;

/// What the server answers with: the API's commands and the description of the command line.
struct ServedCommandLine {
  ApiCommands commands;     ///< what a request may run
  std::string description;  ///< GET /api/describe: the subcommands, options and quantities
};

/// Serves until SIGINT or SIGTERM, running `rfstage` (its path) for each request; a failure
/// to listen is a file error.
Status Serve(const ServeOptions& options, const ServedCommandLine& served,
             const std::string& rfstage);

}  // namespace rfstage

#endif  // RFSTAGE_WEB_SERVER_H_
