// The programs' stdout in the states a shell can leave it: a full disk (/dev/full), a pipe
// whose reader has gone before the program starts, and a reader that goes away while the
// program is in an endless dialogue. A program never loops or hangs there: it ends as Unix
// tools do, killed by SIGPIPE or with a non-zero status and one line on stderr that says
// what went wrong with the output.
#include <string>
#include <vector>

#include "tests/faults/fault_checks.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_directory.h"

using test_support::BrokenPipeSignal;
using test_support::OutputTo;
using test_support::RequestFor;
using test_support::RunProgram;
using test_support::RunRequest;
using test_support::RunResult;
using test_support::ScratchDirectory;

namespace {

/// One program with a session for it.
struct Subject {
  const char* name;          ///< the program's name, the prefix of its stderr lines
  const char* program;       ///< path of the executable
  const char* input;         ///< a complete session on stdin
  const char* endless_head;  ///< input before the endless part ...
  const char* endless_line;  ///< ... and the line typed for ever: the dialogue never ends
  const char* file;          ///< INPUTP.PAR for the session, or nullptr
};

// RK=0.5: the amplitude dialogue asks again for every IN below 0.767.
const char kDialogueFile[] =
    "&PARAMETERS PN=5 U0=28 FV=2E9 N=2 Q=90 H=30 U=0.7\n"
    " SG=1.5 FG=3E9 C1=10E-12 C2=100E-12 RB=1 RA=0.3\n"
    " RK=0.5 L1=1E-9 L2=1E-9 L3=0.5E-9 IR=10 T=60 /\n";

std::vector<Subject> Subjects() {
  std::vector<Subject> subjects;
#ifdef MWSTAGE_PROGRAM
  // "4" for ever: method 4, then action 4 with new U0 and U4, then the review, and again.
  subjects.push_back({"mwstage", MWSTAGE_PROGRAM, "2E9\n1\n2\n5\n1\n1\n5\n", "", "4\n", nullptr});
#endif
#ifdef MWMULT_PROGRAM
  subjects.push_back({"mwmult", MWMULT_PROGRAM, "\n\n", "\n\n", "0.5\n", kDialogueFile});
#endif
#ifdef HFSTAGE_PROGRAM
  // "7" for ever: F, P1 and T of 7 find nothing in the catalogue; the method menu again.
  subjects.push_back(
      {"hfstage", HFSTAGE_PROGRAM, "3E7\n20\n90\n2\n1\n1\n1\n1\n5\n", "", "7\n", nullptr});
#endif
  return subjects;
}

class OutputFaultTest : public ::testing::TestWithParam<Subject> {
 protected:
  RunRequest Request() const {
    if (GetParam().file != nullptr) directory_.Write("INPUTP.PAR", GetParam().file);
    return RequestFor(GetParam().program, directory_.path(), GetParam().input);
  }
  RunRequest Endless() const {
    RunRequest request = Request();
    request.input = GetParam().endless_head;
    request.endless_line = GetParam().endless_line;
    request.output = OutputTo::PipeClosedAfterSome;
    return request;
  }
  std::string Prefix() const { return std::string(GetParam().name) + ": "; }

 private:
  ScratchDirectory directory_;
};

TEST_P(OutputFaultTest, FullDiskIsReportedOnStderr) {
  RunRequest request = Request();
  request.output = OutputTo::DevFull;
  const RunResult run = RunProgram(request);
  EXPECT_TRUE(EndedWithStatus(run, 1));
  EXPECT_TRUE(IsOneLineReport(run.err, Prefix(), "standard output"));
}

TEST_P(OutputFaultTest, FullDiskForStdoutAndStderrStillEnds) {
  RunRequest request = Request();
  request.output = OutputTo::DevFull;
  request.stderr_to_dev_full = true;
  EXPECT_TRUE(EndedWithStatus(RunProgram(request), 1));
}

TEST_P(OutputFaultTest, ClosedPipeKillsAsSigpipe) {
  RunRequest request = Request();
  request.output = OutputTo::ClosedPipe;
  const RunResult run = RunProgram(request);
  EXPECT_TRUE(EndedLikeAUnixTool(run));
  EXPECT_EQ(FirstControlByte(run.err), "");
}

TEST_P(OutputFaultTest, ClosedPipeWithSigpipeIgnoredIsReported) {
  RunRequest request = Request();
  request.output = OutputTo::ClosedPipe;
  request.broken_pipe = BrokenPipeSignal::Ignored;
  const RunResult run = RunProgram(request);
  EXPECT_TRUE(EndedWithStatus(run, 1));
  EXPECT_TRUE(IsOneLineReport(run.err, Prefix(), "standard output"));
}

TEST_P(OutputFaultTest, ReaderLeavingAnEndlessDialogueEndsIt) {
  const RunResult run = RunProgram(Endless());
  ASSERT_GE(run.out.size(), Endless().read_before_close)
      << "the dialogue ended by itself: " << run.Ending();
  EXPECT_TRUE(EndedLikeAUnixTool(run));
}

TEST_P(OutputFaultTest, ReaderLeavingWithSigpipeIgnoredIsReported) {
  RunRequest request = Endless();
  request.broken_pipe = BrokenPipeSignal::Ignored;
  const RunResult run = RunProgram(request);
  ASSERT_GE(run.out.size(), request.read_before_close)
      << "the dialogue ended by itself: " << run.Ending();
  EXPECT_TRUE(EndedWithStatus(run, 1));
  EXPECT_TRUE(IsOneLineReport(run.err, Prefix(), "standard output"));
}

INSTANTIATE_TEST_SUITE_P(Programs, OutputFaultTest, ::testing::ValuesIn(Subjects()), NameOfCase());

}  // namespace
