// The test support itself, on small system programs: what a run is given (arguments,
// directory, stdin, environment, terminal) is what the program sees, and how it ended is
// reported as it happened.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/pty_session.h"
#include "tests/support/scratch_directory.h"

namespace test_support {

namespace {

TEST(RunProgram, PassesTheArgumentsAsSeparateWords) {
  const ScratchDirectory dir;
  RunRequest request = RequestFor("/usr/bin/printf", dir.path());
  // printf reuses its format for each remaining argument, so the brackets count the words:
  // splitting "a b" would give four pairs, dropping the empty argument two.
  request.arguments = {"[%s]", "a b", "", "--help"};
  const RunResult r = RunProgram(request);
  EXPECT_EQ(r.Ending(), "exit status 0");
  EXPECT_EQ(r.out, "[a b][][--help]");
}

TEST(RunProgram, RunsInItsDirectoryOrInTheCallersWhenNoneIsGiven) {
  const ScratchDirectory dir;
  // /bin/pwd prints the path with symbolic links resolved, so the expected one is made canonical
  // too in case TMPDIR leads through a link.
  EXPECT_EQ(RunProgram(RequestFor("/bin/pwd", dir.path())).out,
            std::filesystem::canonical(dir.path()).string() + "\n");
  EXPECT_EQ(RunProgram(RequestFor("/bin/pwd", "")).out,
            std::filesystem::current_path().string() + "\n");
}

TEST(RunProgram, TakesARelativeProgramPathFromTheCallersDirectory) {
  const ScratchDirectory dir;
  // Relative to the test's own directory, while the child runs in dir, from where the same path
  // need not lead to echo.
  const std::string relative = std::filesystem::relative("/bin/echo").string();
  ASSERT_NE(relative.front(), '/');
  RunRequest request = RequestFor(relative, dir.path());
  request.arguments = {"here"};
  const RunResult r = RunProgram(request);
  EXPECT_EQ(r.Ending(), "exit status 0");
  EXPECT_EQ(r.out, "here\n");
}

TEST(RunProgram, GivesTheInputFromAFileOrAPipe) {
  const ScratchDirectory dir;
  for (const InputFrom from : {InputFrom::File, InputFrom::Pipe}) {
    // The length 7 is needed: built from the literal alone, the string would stop at the NUL after
    // 5 bytes and the test would miss binary input.
    RunRequest request = RequestFor("/bin/cat", dir.path(), std::string("line\n\0x", 7));
    request.input_from = from;
    EXPECT_EQ(RunProgram(request).out, std::string("line\n\0x", 7));
  }
}

TEST(RunProgram, GivesAPipeThatIsNonBlockingOrWhoseInputComesLate) {
  // cat on a non-blocking pipe that is still empty gives up at once; on a blocking one it
  // waits for the late input.
  for (const bool nonblocking : {false, true}) {
    RunRequest request = RequestFor("/bin/cat", "", "late\n");
    request.input_from = InputFrom::Pipe;
    request.nonblocking_input = nonblocking;
    request.input_delay = std::chrono::milliseconds(300);
    const RunResult run = RunProgram(request);
    // On the non-blocking pipe cat's read fails with EAGAIN, hence status 1 and no output.
    EXPECT_EQ(run.status, nonblocking ? 1 : 0) << run.err;
    EXPECT_EQ(run.out, nonblocking ? "" : "late\n");
  }
}

TEST(RunProgram, AddsAndReplacesEnvironmentEntries) {
  const ScratchDirectory dir;
  RunRequest request = RequestFor("/usr/bin/env", dir.path());
  request.environment = {"SUPPORT_TEST_ADDED=1", "HOME=/nowhere"};
  // The added newline lets the first entry match "\nNAME=" like the others, so a name is found
  // only at the start of a line.
  const std::string out = "\n" + RunProgram(request).out;
  EXPECT_NE(out.find("\nSUPPORT_TEST_ADDED=1\n"), std::string::npos) << out;
  const std::size_t home = out.find("\nHOME=");
  // 14 is the length of "\nHOME=/nowhere". Were HOME absent, home would be npos and compare would
  // throw, failing the test.
  EXPECT_EQ(out.compare(home, 14, "\nHOME=/nowhere"), 0) << out;
  EXPECT_EQ(out.find("\nHOME=", home + 1), std::string::npos) << out;  // not twice
}

TEST(RunProgram, ReportsAProgramThatCannotStartAndOneKilledAtTheLimit) {
  const ScratchDirectory dir;
  // File only joins the path and creates nothing, so in a fresh directory the program is sure to
  // be missing.
  const RunResult missing = RunProgram(RequestFor(dir.File("no-such-program"), dir.path()));
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.Ending(), "the program could not be started");
  RunRequest request = RequestFor("/bin/sleep", dir.path());
  request.arguments = {"10"};
  request.limit = std::chrono::milliseconds(100);
  const RunResult slow = RunProgram(request);
  EXPECT_TRUE(slow.timed_out);
  EXPECT_EQ(slow.signal, SIGKILL);
  // Well below the 10 seconds sleep asks for, so the run was cut short, yet far above the 100 ms
  // limit to allow for a busy machine.
  EXPECT_LT(slow.seconds, 5.0);
}

TEST(ScratchDirectory, WritesAndReadsFilesAndGoesWithThem) {
  // Declared outside the block so that the path outlives dir and can be checked after its
  // destructor has run.
  std::string path;
  {
    const ScratchDirectory dir;
    path = dir.path();
    EXPECT_EQ(dir.Write("a.txt", std::string("x\0y", 3)), dir.File("a.txt"));
    EXPECT_EQ(dir.Read("a.txt"), std::string("x\0y", 3));
    EXPECT_EQ(dir.Read("missing.txt"), "");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PtySession, ReadPastMovesOnFromWhereItLastFound) {
  PtySession session({"/bin/echo", "one two one"});
  ASSERT_TRUE(session.Started());
  EXPECT_TRUE(session.ReadPast("one"));
  EXPECT_TRUE(session.ReadPast("one"));
  // On "one two one" the first call matches at 0 and moves the place to 3, the second matches at 8
  // and moves it to 11. Only the line end follows, so this call has to run into its timeout, kept
  // short at 200 ms.
  EXPECT_FALSE(session.ReadPast("one", 200));
  EXPECT_TRUE(session.ReadUntil("one two"));  // ReadUntil still looks at the whole screen
  const int status = session.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(PtySession, RunsTheProgramOnATerminalInItsStartingMode) {
  PtySession session({"/bin/stty", "-a"});
  ASSERT_TRUE(session.Started());
  EXPECT_TRUE(session.ReadUntil("rows 24; columns 80"));
  session.Wait();
  // stty -a only reports the mode, so it must still equal a new terminal's after the program has
  // ended. The next check pins that reference itself to line mode and echo.
  EXPECT_TRUE(AsOnANewTerminal(session.Mode()));
  EXPECT_TRUE(CanonicalWithEcho(NewTerminalMode()));
}

}  // namespace

}  // namespace test_support
