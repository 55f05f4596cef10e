// What every run of a random session must satisfy, whatever was typed: it ends on its own
// within its time limit, with one of the program's exit statuses; its screen holds only the
// program's own characters (printable ASCII, the Cyrillic letters of CP866, line ends) in
// lines of at most 80 columns, besides the echo of what was typed and a typed transistor
// name; nowhere "inf" or "nan"; its error output is the program's own one-line reports.
#ifndef TESTS_RANDOM_SESSIONS_SCREEN_CHECK_H_
#define TESTS_RANDOM_SESSIONS_SCREEN_CHECK_H_

#include <string>
#include <vector>

#include "tests/random_sessions/sessions.h"
#include "tests/support/program_run.h"

/// Every rule the run breaks, one readable sentence each; empty when the run is fine.
std::vector<std::string> CheckRun(const Session& session, const test_support::RunResult& run);

/// Whether a CP866 byte may stand in a program's own text.
bool IsScreenByte(unsigned char byte);

/// stderr as CP866 for the checks: in a UTF-8 build it must be UTF-8, and a character CP866
/// lacks (quoted from a file) becomes "?"; false when it is not in the terminal's encoding.
bool ErrorsAsCp866(const std::string& terminal_bytes, std::string* cp866);

/// The run's stdout as CP866 (this build's terminal bytes converted back); nothing when
/// they are not the terminal encoding of CP866 text.
bool ScreenAsCp866(const std::string& terminal_bytes, std::string* cp866);

#endif  // TESTS_RANDOM_SESSIONS_SCREEN_CHECK_H_
