// rfstage serve: the calculations as a web page and a JSON API on this machine. The server is
// its own program (rfstage-serve, beside rfstage in the build, in rfstage's libexec folder when
// installed), so that rfstage's command line does not load the HTTP library; rfstage checks
// the options and becomes that program, which asks `rfstage serve --describe` for the
// command line it serves.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "rfstage/commands.h"
#include "rfstage/web_describe.h"

namespace rfstage {

namespace {

// The path of the running rfstage.
std::string SelfPath() {
  std::vector<char> path(4096);
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  return n > 0 ? std::string(path.data(), static_cast<std::size_t>(n)) : std::string();
}

// The server's program: beside rfstage (the build), in the libexec folder beside rfstage's
// bin folder (an installation under any prefix), or where this build installs it.
std::string ServerPath(const std::string& self) {
  const std::string folder = self.substr(0, self.rfind('/') + 1);
  for (const std::string& path :
       {folder + "rfstage-serve", folder + "../" RFSTAGE_SERVER_RELATIVE_PATH}) {
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return RFSTAGE_SERVER_PATH;
}

}  // namespace

void DeclareServe(CLI::App& app, ServeCommandOptions* options) {
  CLI::App* command = app.add_subcommand(
      "serve", "serve the calculations as a web page and a JSON API (loopback unless --listen)");
  options->app = command;
  command->add_option("--port", options->serve.port, "the TCP port (default 8080; 0: any free one)")
      ->type_name("N")
      ->check(CLI::Range(0, 65535));
  command
      ->add_option("--listen", options->serve.listen,
                   "the address to listen on (default 127.0.0.1, this machine only)")
      ->type_name("ADDRESS");
  command
      ->add_option("--jobs", options->serve.jobs,
                   "calculations at once, the rest wait or are answered 503 (default: twice "
                   "the processors)")
      ->type_name("N")
      ->check(CLI::Range(1, 1024));
  command
      ->add_option("--time-limit", options->serve.time_limit,
                   "seconds a request may calculate before it is ended on a whole row "
                   "(default 60)")
      ->type_name("SECONDS")
      ->check(CLI::Range(1, 86400));
  // What the server asks of rfstage: the description of its command line, as JSON.
  command->add_flag("--describe", options->describe)->group("");
  command->footer(HelpFooter(false));
}

Status RunServe(const ServeCommandOptions& options, const CLI::App& app) {
  if (options.describe) {
    const std::string text = DescribeCommandLine(app, options.serve).description + "\n";
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                         std::fflush(stdout) == 0;
    return written ? Status::Ok() : Status::FileError("the description could not be written");
  }
  const std::string self = SelfPath();
  const std::string server = ServerPath(self);
  std::vector<std::string> words = {"rfstage-serve",
                                    self,
                                    std::to_string(options.serve.port),
                                    options.serve.listen,
                                    std::to_string(options.serve.jobs),
                                    std::to_string(options.serve.time_limit)};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  execv(server.c_str(), argv.data());
  return Status::FileError("cannot start the server " + server + ": " + std::strerror(errno));
}

}  // namespace rfstage
