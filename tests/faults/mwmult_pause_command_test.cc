// Commands typed at mwmult's pauses that fail: not found, a non-zero status, killed by a
// signal, or not even startable. The program hands the line to the shell, leaves the
// shell's own complaint on stderr, and goes on to its report whatever the command did; a
// command that cannot be started at all is said so in one line, and the run goes on too.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/faults/fault_checks.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_directory.h"

using test_support::Escaped;
using test_support::RequestFor;
using test_support::RunProgram;
using test_support::RunRequest;
using test_support::RunResult;
using test_support::ScratchDirectory;

namespace {

const std::string kGoodGroup =
    "&PARAMETERS PN=5, U0=28, FV=2E9, N=2, Q=90, H=30,\n"
    " U=0.7 SG=1.5 FG=3E9 C1=10E-12 C2=100E-12 RB=1 RA=0.3\n"
    " RK=2 L1=1E-9 L2=1E-9 L3=0.5E-9 IR=3 T=60 /\n";

const std::string kPauseLine =
    "Pause - Please enter a blank line (to continue) or a DOS command.\n";

/// A failing command at one of the two pauses.
struct FailingCommand {
  const char* name;        ///< test name
  const char* stdin_text;  ///< the two pause answers
  const char* err_says;    ///< regex for stderr ("" for nothing at all)
};

// clang-format off
const FailingCommand kFailingCommands[] = {
    {"not_found", "no_such_command_rfstage\n\n", "no_such_command_rfstage.*not found"},
    {"false", "false\n\n", ""},
    {"exit_status_3", "exit 3\n\n", ""},
    {"killed_by_a_signal", "kill -KILL $$\n\n", ""},
    {"syntax_error", "if then fi (\n\n", "syntax error"},
    {"failing_at_the_second_pause", "\nexit 1\n", ""},
    {"not_found_at_the_second_pause", "\nno_such_command_rfstage\n",
     "no_such_command_rfstage.*not found"},
};
// clang-format on

class FailingCommandTest : public ::testing::TestWithParam<FailingCommand> {};

TEST_P(FailingCommandTest, RunGoesOnToTheReport) {
  const FailingCommand& c = GetParam();
  ScratchDirectory dir;
  dir.Write("INPUTP.PAR", kGoodGroup);
  const RunResult run = RunProgram(RequestFor(MWMULT_PROGRAM, dir.path(), c.stdin_text));
  EXPECT_TRUE(EndedWithStatus(run, 0)) << Escaped(run.err);
  EXPECT_NE(run.out.find(" XN="), std::string::npos) << "no report line XN";
  if (*c.err_says == '\0') {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_TRUE(IsOneLineReport(run.err, "sh: ", c.err_says));
  }
}

INSTANTIATE_TEST_SUITE_P(Mwmult, FailingCommandTest, ::testing::ValuesIn(kFailingCommands),
                         NameOfCase());

// What the command prints comes right after the typed line, before anything the program
// prints next: the screen is flushed before the shell runs.
TEST(MwmultPauseCommand, OutputOfAFailingCommandStandsAfterItsLine) {
  ScratchDirectory dir;
  dir.Write("INPUTP.PAR", kGoodGroup);
  const std::string typed = "echo from the command; exit 9";
  const RunResult run = RunProgram(RequestFor(MWMULT_PROGRAM, dir.path(), typed + "\n\n"));
  EXPECT_TRUE(EndedWithStatus(run, 0));
  const std::string expected = kPauseLine + typed + "\nfrom the command\n\n";
  EXPECT_NE(run.out.find(expected), std::string::npos) << Escaped(run.out.substr(0, 600));
}

// The system refuses a new process (the user's process limit is reached): the command never
// runs. The user typed a command and must learn that it did not run; the run goes on.
TEST(MwmultPauseCommand, CommandThatCannotStartIsReported) {
  ScratchDirectory dir;
  dir.Write("INPUTP.PAR", kGoodGroup);
  RunRequest request = RequestFor(MWMULT_PROGRAM, dir.path(), "echo the command ran\n\n");
  request.process_limit = 1;
  if (geteuid() == 0) request.user = 54322;  // root is not held by the process limit
  // In a sanitizer build the leak check at the end needs a thread, which the limit refuses.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  request.environment.push_back(
      "ASAN_OPTIONS=" + (sanitizer != nullptr ? std::string(sanitizer) + ":" : "") +
      "detect_leaks=0");
  const RunResult run = RunProgram(request);
  if (!run.started) GTEST_SKIP() << "cannot run under another user id here";
  EXPECT_TRUE(EndedWithStatus(run, 0));
  ASSERT_EQ(run.out.find("\nthe command ran\n"), std::string::npos) << "the command did run";
  EXPECT_NE(run.out.find(" XN="), std::string::npos) << "no report line XN";
  EXPECT_TRUE(IsOneLineReport(run.err, "mwmult: ", "command"));
}

}  // namespace
