// The command line of rfstage: the subcommands, their options and the exit statuses.
#ifndef RFSTAGE_CLI_H_
#define RFSTAGE_CLI_H_

namespace rfstage {

/// Runs rfstage with these arguments and returns its exit status (0 ok, 1 a file that cannot
/// be read or written, 2 a usage error; see ExitStatus).
int Main(int argc, char** argv);

}  // namespace rfstage

#endif  // RFSTAGE_CLI_H_
