// A request of the web API as the command line it stands for: the JSON body of
// POST /api/COMMAND becomes the argument vector `rfstage COMMAND ...` takes, so that the server
// runs the command line's own parsing, checks and messages. Nothing of a request names a path
// of the server's file system: the contents of a parts or parameter file come in the body and
// are written into a private directory of the request.
#ifndef RFSTAGE_API_REQUEST_H_
#define RFSTAGE_API_REQUEST_H_

#include <set>
#include <string>
#include <vector>

#include "rfstage/status.h"

namespace rfstage {

/// What the command line offers the API, taken from its declaration.
struct ApiCommands {
  std::set<std::string> commands;  ///< the subcommands a request may run
  std::set<std::string> uploads;   ///< options that read a FILE, given as content ("parts")
  std::set<std::string> refused;   ///< options a request may not give ("output", "plot")
  std::set<std::string> formatted;  ///< the subcommands that take --format
};

/// A file whose content came in the request, for the option that reads it.
struct UploadedFile {
  std::string option;   ///< "parts"
  std::string content;  ///< the file's text
};

/// The command line of one request.
struct ApiCommandLine {
  std::vector<std::string> arguments;  ///< after the program's name: "mwstage", "--freq=4e8"
  std::vector<UploadedFile> files;     ///< files to write; their options come last
  std::string format = "jsonl";        ///< the --format asked for (jsonl when none)
  std::string output;                  ///< "output": the name of a file to answer with
};

/// The API's commands as the description of the command line lists them (its "api" part);
/// false when `description` is not one.
bool ApiCommandsOf(const std::string& description, ApiCommands* commands);

/// The command line of `body` (a JSON object: "options", "args", "files", and "output", the
/// bare name of the file the command writes, "sheet.html", to be answered with) for `command`;
/// a usage error names what is wrong with the request.
Status ApiArguments(const ApiCommands& offered, const std::string& command,
                    const std::string& body, ApiCommandLine* line);

}  // namespace rfstage

#endif  // RFSTAGE_API_REQUEST_H_
