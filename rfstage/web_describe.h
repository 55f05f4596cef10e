// What the web page learns of the command line: the subcommands with their options (taken
// from their declaration, so that an option added to the command line reaches the page), the
// quantities of the three programs (symbol, unit, meaning, the dialogue's label) and the codes
// of warnings, failed checks and stops with their meaning and advice.
#ifndef RFSTAGE_WEB_DESCRIBE_H_
#define RFSTAGE_WEB_DESCRIBE_H_

#include <CLI/CLI.hpp>

#include "rfstage/web_server.h"

namespace rfstage {

/// The API and the description of the declared command line `app` (`serve` left out).
ServedCommandLine DescribeCommandLine(const CLI::App& app, const ServeOptions& options);

}  // namespace rfstage

#endif  // RFSTAGE_WEB_DESCRIBE_H_
