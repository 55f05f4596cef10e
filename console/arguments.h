// The command line of the console programs: none of them takes arguments, but each answers
// --help (or its short form -h) and --version as a Debian command-line program does, before
// its dialogue starts.
#ifndef CONSOLE_ARGUMENTS_H_
#define CONSOLE_ARGUMENTS_H_

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace kit {

/// What a program tells about itself in its --help and --version answers.
struct ProgramUsage {
  std::string_view name;  ///< the command, such as "mwstage"
  std::string_view
      summary;  ///< what the program computes: lines below 80 columns, no final line end
};

/// What the command line asks for.
enum class CommandLineRequest {
  RunDialogue,  ///< no arguments: the program runs as always
  ShowHelp,     ///< --help or -h: the usage on stdout, status 0
  ShowVersion,  ///< --version: name and version on stdout, status 0
  Refuse,       ///< anything else: one line on stderr, status 2
};

/// Exit statuses of the answers to the command line (GNU usage: 2 for a wrong argument).
enum class CommandLineStatus : int {
  Answered = 0,     ///< --help or --version was written
  WriteFailed = 1,  ///< the answer could not be written to stdout
  Misused = 2,      ///< an argument the program does not take
};

/// What the arguments after the command name ask for: exactly one --help, -h or --version
/// answers; no argument runs the dialogue; anything else is refused.
CommandLineRequest ClassifyArguments(std::span<const std::string_view> arguments);

/// The --help text of a program: its usage line, what it does, that it takes no other
/// arguments, the encoding of this build and where the manual is; ends with a line end.
std::string HelpText(const ProgramUsage& usage);

/// The --version text: "<name> (rfstage) <version>" and the encoding of this build.
std::string VersionText(const ProgramUsage& usage);

/// The one stderr line that refuses the arguments: names the first one, control bytes as
/// \xNN, and points to --help; ends with a line end.
std::string RefusalText(const ProgramUsage& usage, std::span<const std::string_view> arguments);

/// Answers the request of a command line that does not run the dialogue on the given
/// streams and returns the exit status; the streams are flushed and checked for errors.
CommandLineStatus AnswerCommandLine(const ProgramUsage& usage,
                                    std::span<const std::string_view> arguments, std::FILE* out,
                                    std::FILE* err);

/// Called first in main(): returns when there are no arguments; otherwise answers --help,
/// --version or a wrong argument on stdout/stderr and ends the process with its status.
void HandleCommandLine(int argc, char** argv, const ProgramUsage& usage);

}  // namespace kit

#endif  // CONSOLE_ARGUMENTS_H_
