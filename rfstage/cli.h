// The command line of rfstage: the subcommands, their options and the exit statuses.
#ifndef RFSTAGE_CLI_H_
#define RFSTAGE_CLI_H_

namespace rfstage {

/// Runs rfstage with these arguments and returns its exit status (0 ok, 1 a file that cannot
/// be read or written, 2 a usage error; see ExitStatus).
int Main(int argc, char** argv);

/// Which subcommands a run of the command line declares before it parses.
enum class Declared {
  kNamed,  ///< only the one argv[1] names exactly (all of them for anything else, or serve)
  kAll,    ///< every subcommand
};

/// Main with the subcommands declared as `declared` says; Main is kNamed. Every output and
/// status is the same either way (the tests compare them).
int MainDeclaring(int argc, char** argv, Declared declared);

}  // namespace rfstage

#endif  // RFSTAGE_CLI_H_
