// mwmult and INPUTP.PAR in the states a file system or an editor can leave it: a directory,
// unreadable, empty, binary, very large, or with a very long line. A refused file ends the
// run at once with one readable line on stderr that names the file and the fault, status 1,
// and a screen that shows nothing past the first pause; a large but well-formed file is read.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "console/cp866.h"
#include "tests/faults/fault_checks.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_directory.h"

using test_support::Escaped;
using test_support::RequestFor;
using test_support::RunProgram;
using test_support::RunRequest;
using test_support::RunResult;
using test_support::ScratchDirectory;

using kit::operator""_cp866;

namespace {

using std::string_literals::operator""s;

// The illustration file of the parameter format, with IR=3 so that the report is reached.
const std::string kGoodGroup =
    "&PARAMETERS PN=5, U0=28, FV=2E9, N=2, Q=90, H=30,\n"
    " U=0.7 SG=1.5 FG=3E9 C1=10E-12 C2=100E-12 RB=1 RA=0.3\n"
    " RK=2 L1=1E-9 L2=1E-9 L3=0.5E-9 IR=3 T=60 /\n";

constexpr std::size_t kMegabyte = std::size_t{1} << 20;
// A 10 MB file takes about a second in a plain build and ten under the sanitizers; a hang
// is what the limit is there for.
constexpr std::chrono::seconds kLargeFileLimit{60};

/// The screen of a run that stops at the file: the title, the first pause and the echo of
/// the empty line that the end of input stands for.
std::string ScreenUpToTheFile() {
  return OnTerminal(
      "-------------------------------------------------- \n"
      "*       Расчет режима транзистора мощного        * \n"
      "*            СВЧ умножителя частоты              * \n"
      "-------------------------------------------------- \n"
      "Pause - Please enter a blank line (to continue) or a DOS command.\n"
      "\n"_cp866);
}

/// `count` bytes of seeded noise without "&", so that no group can start in it.
std::string Noise(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(random() & 0xFF);
    if (byte == '&') byte = '%';
  }
  return bytes;
}

/// The group text as a text editor saves it in "Unicode": UTF-16LE with a byte order mark.
std::string Utf16(const std::string& ascii) {
  std::string bytes = "\xFF\xFE";
  for (const char c : ascii) bytes += std::string{c, '\0'};
  return bytes;
}

std::string Repeated(const std::string& piece, std::size_t at_least) {
  std::string text;
  while (text.size() < at_least) text += piece;
  return text;
}

/// A file the program must refuse.
struct RefusedFile {
  const char* name;                                   ///< test name
  std::function<void(const ScratchDirectory&)> make;  ///< puts the file in place
  const char* file_name;                              ///< the name the report must give
  const char* says;                                   ///< what the report must say (regex)
};

void File(const ScratchDirectory& dir, const std::string& bytes) { dir.Write("INPUTP.PAR", bytes); }

// clang-format off
const RefusedFile kRefusedFiles[] = {
    {"directory", [](const ScratchDirectory& d) { mkdir(d.File("INPUTP.PAR").c_str(), 0755); },
     "INPUTP.PAR", "directory"},
    {"lower_case_directory",
     [](const ScratchDirectory& d) { mkdir(d.File("inputp.par").c_str(), 0755); }, "inputp.par",
     "directory"},
    {"empty", [](const ScratchDirectory& d) { File(d, ""); }, "INPUTP.PAR", "empty|&PARAMETERS"},
    {"blank_lines_only", [](const ScratchDirectory& d) { File(d, "\n \n\t\n\n"); }, "INPUTP.PAR",
     "empty|&PARAMETERS"},
    {"binary_noise", [](const ScratchDirectory& d) { File(d, Noise(4096, 7)); }, "INPUTP.PAR",
     "&PARAMETERS"},
    {"saved_as_utf16", [](const ScratchDirectory& d) { File(d, Utf16(kGoodGroup)); }, "INPUTP.PAR",
     "&PARAMETERS|UTF-16|Unicode"},
    // Bytes of a terminal control sequence inside a name, a value, after a name, and a NUL:
    // the report names the fault without handing those bytes to the terminal.
    {"escape_sequence_in_name",
     [](const ScratchDirectory& d) { File(d, "&PARAMETERS PN=5 \x1b[2J\x1b]0;x\x07=1 /\n"); },
     "INPUTP.PAR", "line 1.*name"},
    {"escape_sequence_in_value",
     [](const ScratchDirectory& d) { File(d, "&PARAMETERS PN=5\x1b[2J /\n"); }, "INPUTP.PAR",
     "line 1.*PN"},
    {"control_byte_instead_of_equals",
     [](const ScratchDirectory& d) { File(d, "&PARAMETERS PN \x1b=5 /\n"); }, "INPUTP.PAR",
     "line 1.*PN"},
    {"nul_byte_in_the_group",
     [](const ScratchDirectory& d) { File(d, "&PARAMETERS PN=5 \0U0=28 /\n"s); },
     "INPUTP.PAR", "line 1"},
    {"ten_megabytes_without_group",
     [](const ScratchDirectory& d) {
       File(d, Repeated("no group in this line\n", 10 * kMegabyte));
     },
     "INPUTP.PAR", "&PARAMETERS"},
    {"ten_megabytes_without_slash",
     [](const ScratchDirectory& d) {
       File(d, "&PARAMETERS\n" + Repeated("PN=5 U0=28\n", 10 * kMegabyte));
     },
     "INPUTP.PAR", "line [0-9]+.*/"},
    {"megabyte_name",
     [](const ScratchDirectory& d) {
       File(d, "&PARAMETERS " + std::string(kMegabyte, 'X') + "=1 /\n");
     },
     "INPUTP.PAR", "line 1.*name"},
    {"endless_device", [](const ScratchDirectory& d) {
       ASSERT_EQ(symlink("/dev/zero", (d.path() + "/INPUTP.PAR").c_str()), 0);
     },
     "INPUTP.PAR", "not a regular file"},
    {"fifo_without_writer", [](const ScratchDirectory& d) {
       ASSERT_EQ(mkfifo(d.File("INPUTP.PAR").c_str(), 0600), 0);
     },
     "INPUTP.PAR", "not a regular file"},
    {"megabyte_value",
     [](const ScratchDirectory& d) {
       File(d, "&PARAMETERS PN=" + std::string(kMegabyte, '1') + " /\n");
     },
     "INPUTP.PAR", "line 1.*PN"},
};
// clang-format on

class RefusedFileTest : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedFileTest, EndsWithOneLineNamingTheFile) {
  const RefusedFile& c = GetParam();
  ScratchDirectory dir;
  c.make(dir);
  RunRequest request = RequestFor(MWMULT_PROGRAM, dir.path());
  request.limit = kLargeFileLimit;
  const RunResult run = RunProgram(request);
  EXPECT_TRUE(EndedWithStatus(run, 1));
  EXPECT_TRUE(IsOneLineReport(run.err, std::string("mwmult: ") + c.file_name, c.says));
  EXPECT_LT(run.err.size(), 300u) << "a report the size of the file's line";
  EXPECT_EQ(Escaped(run.out), Escaped(ScreenUpToTheFile()));
}

INSTANTIATE_TEST_SUITE_P(Mwmult, RefusedFileTest, ::testing::ValuesIn(kRefusedFiles), NameOfCase());

// A file that the user cannot read. Permission bits do not stop root, so a run as root is
// made under an unused user id instead.
TEST(MwmultFileFaults, UnreadableFileIsReportedByName) {
  ScratchDirectory dir;
  File(dir, kGoodGroup);
  chmod(dir.File("INPUTP.PAR").c_str(), 0);
  RunRequest request = RequestFor(MWMULT_PROGRAM, dir.path());
  if (geteuid() == 0) request.user = 54321;
  const RunResult run = RunProgram(request);
  if (!run.started) GTEST_SKIP() << "cannot run under another user id here";
  EXPECT_TRUE(EndedWithStatus(run, 1));
  EXPECT_TRUE(IsOneLineReport(run.err, "mwmult: INPUTP.PAR", "open|read|permission"));
  EXPECT_EQ(Escaped(run.out), Escaped(ScreenUpToTheFile()));
}

/// A large or oddly laid out file that is well formed and must be read to the report.
struct ReadableFile {
  const char* name;           ///< test name
  std::string (*contents)();  ///< the whole file
};

// clang-format off
const ReadableFile kReadableFiles[] = {
    {"ten_megabytes_of_title_before_the_group",
     [] {
       return Repeated("Title of the second stage, line after line\n", 10 * kMegabyte) + kGoodGroup;
     }},
    {"megabyte_title_line", [] { return std::string(kMegabyte, 'T') + "\n" + kGoodGroup; }},
    {"megabyte_of_blanks_inside_the_group",
     [] { return "&PARAMETERS PN=5," + std::string(kMegabyte, ' ') + kGoodGroup.substr(17); }},
    {"ten_megabytes_of_noise_after_the_slash",
     [] { return kGoodGroup + Noise(10 * kMegabyte, 11); }},
};
// clang-format on

class ReadableFileTest : public ::testing::TestWithParam<ReadableFile> {};

TEST_P(ReadableFileTest, IsReadToTheReport) {
  ScratchDirectory dir;
  File(dir, GetParam().contents());
  RunRequest request = RequestFor(MWMULT_PROGRAM, dir.path());
  request.limit = kLargeFileLimit;
  const RunResult run = RunProgram(request);
  EXPECT_TRUE(EndedWithStatus(run, 0)) << Escaped(run.err);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find(" XN="), std::string::npos) << "no report line XN";
  EXPECT_EQ(FirstControlByte(run.out), "");
}

INSTANTIATE_TEST_SUITE_P(Mwmult, ReadableFileTest, ::testing::ValuesIn(kReadableFiles),
                         NameOfCase());

}  // namespace
