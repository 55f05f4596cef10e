// mwmult's ways out that must not harm the user: a pause command is run exactly as typed or
// not at all, it reaches the shell in the terminal's own encoding, Ctrl-C and Ctrl-\ during it
// end the command and not the program, and INPUTP.PAR is read only when it is a regular file
// of the folder, with the real cause reported when it cannot be.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <chrono>
#include <string>
#include <tuple>

#include "console/cp866.h"
#include "console/encoding.h"
#include "tests/faults/fault_checks.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_directory.h"

using test_support::Escaped;
using test_support::InputFrom;
using test_support::RequestFor;
using test_support::RunProgram;
using test_support::RunRequest;
using test_support::RunResult;
using test_support::ScratchDirectory;

using kit::TerminalIsUtf8;
using kit::operator""_cp866;

namespace {

const std::string kGoodGroup =
    "&PARAMETERS PN=5, U0=28, FV=2E9, N=2, Q=90, H=30,\n"
    " U=0.7 SG=1.5 FG=3E9 C1=10E-12 C2=100E-12 RB=1 RA=0.3\n"
    " RK=2 L1=1E-9 L2=1E-9 L3=0.5E-9 IR=3 T=60 /\n";

const std::string kPauseLine =
    "Pause - Please enter a blank line (to continue) or a DOS command.\n";

bool Exists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0;
}

/// A command of exactly `length` characters that creates a file: "touch " and a name of x.
std::string TouchCommand(std::size_t length) { return "touch " + std::string(length - 6, 'x'); }

/// A pause line around the limit of 128 characters.
struct LimitCase {
  const char* name;      ///< test name
  std::size_t length;    ///< characters of the command
  const char* trailing;  ///< blanks and tabs typed after it
  bool runs;             ///< whether the command runs
};

// clang-format off
const LimitCase kLimitCases[] = {
    {"exactly_the_limit", 128, "", true},
    {"the_limit_and_trailing_blanks", 128, "  \t ", true},
    {"one_over_the_limit", 129, "", false},
    {"far_over_the_limit", 5000, "", false},
};
// clang-format on

class PauseLimitTest : public ::testing::TestWithParam<LimitCase> {};

// A cut command is a different command (rm -rf keep/<long folder>/old_run cut to
// rm -rf keep/<long folder>/): a line over the limit is refused, and the pause asked again.
TEST_P(PauseLimitTest, ACommandRunsWholeOrNotAtAll) {
  const LimitCase& c = GetParam();
  ScratchDirectory dir;
  dir.Write("INPUTP.PAR", kGoodGroup);
  const std::string command = TouchCommand(c.length);
  const std::string cut = TouchCommand(128);
  const RunResult run =
      RunProgram(RequestFor(MWMULT_PROGRAM, dir.path(), command + c.trailing + "\n\n\n"));
  EXPECT_TRUE(EndedWithStatus(run, 0)) << Escaped(run.err);
  EXPECT_NE(run.out.find(" XN="), std::string::npos) << "no report line XN";
  const std::string made = dir.File(command.substr(6));
  if (c.runs) {
    EXPECT_TRUE(Exists(made)) << "the command did not run";
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_FALSE(Exists(dir.File(cut.substr(6)))) << "a cut command ran";
    EXPECT_FALSE(Exists(made));
    EXPECT_TRUE(IsOneLineReport(run.err, "mwmult: ", "longer than 128 characters.*not run"));
    // The pause is shown again right after the refused line.
    EXPECT_NE(run.out.find(kPauseLine + command + c.trailing + "\n" + kPauseLine),
              std::string::npos)
        << Escaped(run.out.substr(0, 400));
  }
}

INSTANTIATE_TEST_SUITE_P(Mwmult, PauseLimitTest, ::testing::ValuesIn(kLimitCases), NameOfCase());

/// A pause line longer than the 64 KiB of a line that the keyboard keeps.
struct LongLineCase {
  const char* name;  ///< test name
  std::string line;  ///< the line typed, without its line end
  bool runs;         ///< whether its command, "touch ran", runs
};

/// A case shown by its name in a failure.
void PrintTo(const LongLineCase& c, std::ostream* os) { *os << c.name; }

/// The padding that brings "touch ran" and what follows past 64 KiB.
const std::string kPast64KiB(65530, ' ');

// What stands past the 64 KiB kept decides: blanks and the control bytes that the editing
// drops leave the command as it is; anything else would leave its start as another command
// ("rm -rf keep/" of "rm -rf keep/<blanks>old_run"), so the line is refused whole.
const LongLineCase kLongLineCases[] = {
    {"a_word_past_64_KiB", "touch ran" + kPast64KiB + "old_run", false},
    {"a_word_a_megabyte_on", "touch ran" + std::string(1 << 20, ' ') + "old_run", false},
    {"a_tab_and_a_word_past_64_KiB", "touch ran" + kPast64KiB + "\told_run", false},
    {"a_backspace_past_64_KiB", "touch ran" + kPast64KiB + "\b", false},
    {"blanks_tabs_and_a_carriage_return_past_64_KiB", "touch ran" + kPast64KiB + " \t\t  \r", true},
};

class PauseLongLineTest : public ::testing::TestWithParam<std::tuple<LongLineCase, InputFrom>> {};

TEST_P(PauseLongLineTest, ALineCutShortIsNotRun) {
  const auto& [c, input_from] = GetParam();
  ScratchDirectory dir;
  dir.Write("INPUTP.PAR", kGoodGroup);
  ASSERT_EQ(mkdir(dir.File("keep").c_str(), 0700), 0);
  dir.Write("keep/file", "kept\n");
  RunRequest request = RequestFor(MWMULT_PROGRAM, dir.path(), c.line + "\n\n\n");
  request.input_from = input_from;
  const RunResult run = RunProgram(request);
  EXPECT_TRUE(EndedWithStatus(run, 0)) << run.Ending() << Escaped(run.err);
  EXPECT_NE(run.out.find(" XN="), std::string::npos) << "no report line XN";
  EXPECT_EQ(dir.Read("keep/file"), "kept\n");
  EXPECT_EQ(Exists(dir.File("ran")), c.runs);
  std::size_t pauses = 0;
  for (std::size_t at = run.out.find(kPauseLine); at != std::string::npos;
       at = run.out.find(kPauseLine, at + 1)) {
    ++pauses;
  }
  if (c.runs) {
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(pauses, 2u);
  } else {
    EXPECT_TRUE(IsOneLineReport(run.err, "mwmult: ", "longer than 128 characters.*not run"));
    EXPECT_EQ(pauses, 3u) << "the first pause was not shown again after the refused line";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mwmult, PauseLongLineTest,
    ::testing::Combine(::testing::ValuesIn(kLongLineCases),
                       ::testing::Values(InputFrom::Pipe, InputFrom::File)),
    [](const ::testing::TestParamInfo<std::tuple<LongLineCase, InputFrom>>& param) {
      return std::string(std::get<0>(param.param).name) +
             (std::get<1>(param.param) == InputFrom::Pipe ? "_through_a_pipe" : "_from_a_file");
    });

// What the shell gets are the bytes typed, in the terminal's encoding: Cyrillic letters, and
// in the UTF-8 build a letter that CP866 lacks (é), which must not turn into the wildcard "?".
TEST(MwmultPauseCommand, ReachesTheShellInTheTerminalsEncodingUnchanged) {
  ScratchDirectory dir;
  dir.Write("INPUTP.PAR", kGoodGroup);
  const std::string text = OnTerminal("данные"_cp866) + (TerminalIsUtf8() ? "-\xC3\xA9" : "");
  const std::string command = "printf %s '" + text + "' > typed.txt";
  const RunResult run = RunProgram(RequestFor(MWMULT_PROGRAM, dir.path(), command + "\n\n"));
  EXPECT_TRUE(EndedWithStatus(run, 0)) << Escaped(run.err);
  EXPECT_EQ(Escaped(dir.Read("typed.txt")), Escaped(text));
  // The echo of the piped line shows the same bytes.
  EXPECT_NE(run.out.find(kPauseLine + command + "\n"), std::string::npos)
      << Escaped(run.out.substr(0, 400));
}

// As system(3) does: while the command runs the program ignores SIGINT and SIGQUIT, which the
// command still gets (here the shell sends them to the program and then to itself).
TEST(MwmultPauseCommand, InterruptAndQuitDuringTheCommandEndTheCommandOnly) {
  ScratchDirectory dir;
  dir.Write("INPUTP.PAR", kGoodGroup);
  const std::string command =
      "kill -INT $PPID; kill -QUIT $PPID; sleep 0.2; echo program-alive; kill -INT $$; "
      "echo command-alive";
  const RunResult run = RunProgram(RequestFor(MWMULT_PROGRAM, dir.path(), command + "\n\n"));
  EXPECT_TRUE(EndedWithStatus(run, 0)) << run.Ending();
  EXPECT_NE(run.out.find("\nprogram-alive\n"), std::string::npos);
  EXPECT_EQ(run.out.find("\ncommand-alive\n"), std::string::npos) << "the command ignored SIGINT";
  EXPECT_NE(run.out.find(" XN="), std::string::npos) << "no report line XN";
}

// With stdin a regular file the lines are read in blocks, and the offset is set back to the
// line end before a command runs: a 10 MB line takes no longer than a short one, and the
// command reads what follows the line.
TEST(MwmultPauseCommand, AFileOnStdinIsReadInBlocksAndGivenBackToTheCommand) {
  ScratchDirectory dir;
  dir.Write("INPUTP.PAR", kGoodGroup);
  const std::string input =
      std::string(10 << 20, 'x') + "\n" + "cat > rest.txt\n" + "what the command reads\n";
  RunRequest request = RequestFor(MWMULT_PROGRAM, dir.path(), input);
  request.limit = std::chrono::seconds(4);  // a byte per read took ten seconds
  const RunResult run = RunProgram(request);
  EXPECT_TRUE(EndedWithStatus(run, 0)) << run.Ending() << " after " << run.seconds << " s";
  EXPECT_TRUE(IsOneLineReport(run.err, "mwmult: ", "longer than 128"));
  EXPECT_EQ(dir.Read("rest.txt"), "what the command reads\n");
}

// Text quoted from the file in a report is the file's own bytes (in the UTF-8 build too, where
// the program's own texts are converted from CP866); control bytes still show as \xNN.
TEST(MwmultFileFaults, AReportQuotesTheFilesOwnBytes) {
  ScratchDirectory dir;
  const std::string name = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // Привет, UTF-8
  dir.Write("INPUTP.PAR", "&PARAMETERS PN=5 " + name + "\x1b=1 /\n");
  const RunResult run = RunProgram(RequestFor(MWMULT_PROGRAM, dir.path()));
  EXPECT_TRUE(EndedWithStatus(run, 1));
  EXPECT_NE(run.err.find("\"" + name + "\\x1B\""), std::string::npos) << Escaped(run.err);
}

// A FIFO without a writer would block the open for ever; a device never ends.
TEST(MwmultFileFaults, WhatIsNotARegularFileIsRefused) {
  for (const bool fifo : {true, false}) {
    ScratchDirectory dir;
    if (fifo) {
      ASSERT_EQ(mkfifo(dir.File("INPUTP.PAR").c_str(), 0644), 0);
    } else {
      ASSERT_EQ(symlink("/dev/null", dir.File("inputp.par").c_str()), 0);
    }
    RunRequest request = RequestFor(MWMULT_PROGRAM, dir.path());
    request.limit = std::chrono::seconds(5);
    const RunResult run = RunProgram(request);
    EXPECT_TRUE(EndedWithStatus(run, 1)) << run.Ending();
    EXPECT_TRUE(IsOneLineReport(run.err, "mwmult: ", "not a regular file")) << fifo;
  }
}

/// A folder the user may not search or list.
struct FolderCase {
  const char* name;       ///< test name
  const char* file_name;  ///< the parameter file in it
  mode_t mode;            ///< the folder's permissions
};

// clang-format off
const FolderCase kFolderCases[] = {
    {"neither_searched_nor_listed", "INPUTP.PAR", 0},
    {"not_listed_and_lower_case_name", "inputp.par", 0300},
};
// clang-format on

class UnsearchableFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UnsearchableFolderTest, ReportsThePermissionNotAMissingFile) {
  ScratchDirectory dir;
  dir.Write(GetParam().file_name, kGoodGroup);
  RunRequest request = RequestFor(MWMULT_PROGRAM, dir.path());
  if (geteuid() == 0) request.user = 54323;  // permission bits do not stop root
  chmod(dir.path().c_str(), GetParam().mode);
  const RunResult run = RunProgram(request);
  chmod(dir.path().c_str(), 0755);
  if (!run.started) GTEST_SKIP() << "cannot run under another user id here";
  EXPECT_TRUE(EndedWithStatus(run, 1));
  EXPECT_TRUE(IsOneLineReport(run.err, "mwmult: INPUTP.PAR", "permission denied"));
}

INSTANTIATE_TEST_SUITE_P(Mwmult, UnsearchableFolderTest, ::testing::ValuesIn(kFolderCases),
                         NameOfCase());

// A non-blocking stdin whose data comes late is waited for, not taken as its end.
TEST(MwmultPauseCommand, ANonBlockingStdinIsWaitedFor) {
  ScratchDirectory dir;
  dir.Write("INPUTP.PAR", kGoodGroup);
  RunRequest request = RequestFor(MWMULT_PROGRAM, dir.path(), "echo late > late.txt\n\n");
  request.input_from = InputFrom::Pipe;
  request.nonblocking_input = true;
  request.input_delay = std::chrono::milliseconds(300);
  const RunResult run = RunProgram(request);
  EXPECT_TRUE(EndedWithStatus(run, 0)) << run.err;
  EXPECT_EQ(dir.Read("late.txt"), "late\n");
}

// A read that fails (stdin opened on a folder gives EISDIR) is not the end of the input: the
// report says what failed.
TEST(MwmultPauseCommand, AReadErrorOnStdinIsReportedAsSuch) {
  ScratchDirectory dir;
  dir.Write("INPUTP.PAR", kGoodGroup);
  for (const char* program : {MWMULT_PROGRAM, MWSTAGE_PROGRAM}) {
    RunRequest request = RequestFor("/bin/sh", dir.path());
    request.arguments = {"-c", "exec " + std::string(program) + " < ."};
    const RunResult run = RunProgram(request);
    EXPECT_TRUE(EndedWithStatus(run, 1)) << program;
    EXPECT_TRUE(IsOneLineReport(run.err, "mw", "cannot read standard input: is a directory"))
        << program;
  }
}

// A 40 MB file under an address-space limit of 100,000 KB: read in memory of its own size
// once, or refused in one line; never an uncaught std::bad_alloc (status 134).
TEST(MwmultFileFaults, ALargeFileUnderAMemoryLimitIsReadOrRefusedInOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
  ScratchDirectory dir;
  std::string text;
  while (text.size() < (std::size_t{40} << 20))
    text += "Title of the second stage, line after line\n";
  dir.Write("INPUTP.PAR", text + kGoodGroup);
  RunRequest request = RequestFor("/bin/sh", dir.path());
  request.arguments = {"-c", "ulimit -v 100000; exec " + std::string(MWMULT_PROGRAM)};
  request.limit = std::chrono::seconds(120);
  const RunResult run = RunProgram(request);
  ASSERT_TRUE(run.exited) << run.Ending() << ": " << run.err;
  if (run.status == 0) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(IsOneLineReport(run.err, "mwmult: INPUTP.PAR", "memory"));
  }
}

}  // namespace
