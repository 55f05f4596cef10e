// One random session: the program, the lines typed (stdin, ending at any point) and, for
// mwmult, the parameter file in the working directory. A session is fixed by its seed, so
// a failing one is replayed from the seed alone.
#ifndef TESTS_RANDOM_SESSIONS_SESSIONS_H_
#define TESTS_RANDOM_SESSIONS_SESSIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/random_sessions/echo_model.h"
#include "tests/random_sessions/parameter_files.h"

/// The programs under test.
enum class Program { Mwstage, Mwmult, Hfstage };

/// The program's name ("mwstage", ...).
const char* ProgramName(Program program);

/// The program of a name; nothing for an unknown name.
std::optional<Program> ProgramNamed(const std::string& name);

/// The exit statuses the program may end with.
std::vector<int> AllowedStatuses(Program program);

/// How the program's kit edits typed lines.
Editing EditingOf(Program program);

/// The number of characters a read keeps of the line with index `index` in a session.
std::size_t LongestLine(Program program, std::size_t index);

/// mwmult's longest pause command: a longer one is not run and the pause is asked again.
inline constexpr std::size_t kLongestPauseCommand = 128;

/// A screen text that shows how far a session got.
struct Milestone {
  std::string label;   ///< what it stands for, e.g. "whole report"
  std::string marker;  ///< CP866 text that only that part of the dialogue prints
};

/// The milestones of the program's dialogue, in the order a session reaches them.
std::vector<Milestone> Milestones(Program program);

/// Everything about one session.
struct Session {
  Program program = Program::Mwstage;  ///< the program run
  std::uint64_t seed = 0;              ///< the seed that made it
  std::vector<std::string> lines;      ///< typed lines, without their LF (a CR of CR LF kept)
  bool last_line_ended = true;         ///< whether the last line has its LF
  std::optional<ParameterFile> file;   ///< mwmult's parameter file
  /// The bytes on stdin.
  std::string Input() const;
};

/// The command a pause line hands to the shell: the line as edited without its trailing
/// blanks, or nothing when fewer than two characters are left.
std::string PauseCommandOf(const std::string& line);

/// Whether mwmult refuses a pause line as too long to run (the pause is then asked again).
bool RefusedPauseLine(const std::string& line);

/// How many of the session's first lines answer mwmult's two pauses, refused ones included.
std::size_t PauseLineCount(const Session& session);

/// The session of `seed` for `program`.
Session MakeSession(Program program, std::uint64_t seed);

/// The session written out readably (file, then one typed line a row), for replaying.
std::string Describe(const Session& session);

#endif  // TESTS_RANDOM_SESSIONS_SESSIONS_H_
