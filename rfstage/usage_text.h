// The line of a command-line error as rfstage says it: "OPTION: reason", with the option
// meant when a name was mistyped.
#ifndef RFSTAGE_USAGE_TEXT_H_
#define RFSTAGE_USAGE_TEXT_H_

#include <CLI/CLI.hpp>
#include <string>

namespace rfstage {

/// The message of a CLI11 parse error of `app`: a requirement as "--angle: required by
/// --transistor", a conflict as "--transistor: not with --search", an unknown option of the
/// subcommand given with the nearest known one ("did you mean --freq?").
std::string UsageText(const CLI::App& app, const CLI::ParseError& error);

}  // namespace rfstage

#endif  // RFSTAGE_USAGE_TEXT_H_
