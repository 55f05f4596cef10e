// rfstage serve: the calculations as a web page and a JSON API on this machine.
#include <string>

#include "rfstage/commands.h"
#include "rfstage/web_describe.h"
#include "rfstage/web_server.h"

namespace rfstage {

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
  command->footer(HelpFooter(false));
}

Status RunServe(const ServeCommandOptions& options, const CLI::App& app) {
  return Serve(options.serve, DescribeCommandLine(app, options.serve));
}

}  // namespace rfstage
