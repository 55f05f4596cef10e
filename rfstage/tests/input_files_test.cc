// rfstage run as a process on the files it is given to read: --parts and --file must name a
// regular file (or a link to one) within its size; what is not is refused with one line and
// the system's reason, status 1. A parts file is looked over before its TOML is parsed, and
// refused beyond the documented bounds, status 2; and a record's name must be one that
// --transistor reaches, that hides no other record and that is safe to write out, status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "rfstage/tests/run_process.h"
#include "tests/support/program_run.h"

namespace rfstage {
namespace {

using test_support::RequestFor;
using test_support::RunProgram;
using test_support::RunRequest;
using test_support::RunResult;

using testing::Ran;
using testing::RunProcess;
using testing::TempDir;

Ran Tool(std::vector<std::string> args) {
  args.insert(args.begin(), RFSTAGE_BINARY);
  return RunProcess(args);
}

const std::string kExampleParts =
    std::string(RFSTAGE_SOURCE_DIR) + "/examples/sweeps/my-parts.toml";
const std::string kDoubler = std::string(RFSTAGE_SOURCE_DIR) + "/examples/doubler/INPUTP.PAR";

// The fields of an [[mwstage]] record after its name (the numbers of catalogue record 11).
const std::string kMwFields =
    "F1_Hz = 1e9\nR1_Ohm = 3\nR2_Ohm = 3\nR3_Ohm = 0.1\nC1_F = 12e-12\nC2_F = 4e-12\n"
    "C3_F = 110e-12\nL1_H = 1.2e-9\nL2_H = 3.1e-9\nL3_H = 2.5e-9\nH = 80\nT_C = 160\n"
    "U1_V = 60\nU2_V = 4\nP2_W = 14\nS1_S = 0.3\nF2_Hz = 4e8\nK1 = 5.5\nP3_W = 12\n"
    "U0_V = 28\nscheme = 2\n";

// A whole [[mwstage]] record named by `toml_name` (TOML text, quotes included): 24 lines,
// its name on the second.
std::string MwRecord(const std::string& toml_name) {
  return "[[mwstage]]\nname = " + toml_name + "\n" + kMwFields + "\n";
}

/// A name (or thing) to read and the one error line it must give.
struct FileCase {
  const char* what;                                  ///< shown on a failure
  const char* option;                                ///< --parts or --file
  std::function<std::string(const TempDir&)> place;  ///< puts it in place: its path
  const char* reason;                                ///< after "rfstage: OPTION: PATH: "
};

std::vector<std::string> Command(const std::string& option, const std::string& path) {
  if (option == "--file") return {"mwmult", "--file", path};
  return {"mwstage", "--parts", path, "--transistor", "11", "--freq", "4e8", "--power", "10"};
}

TEST(InputFiles, WhatIsNotARegularFileIsRefusedWithTheReason) {
  const auto fifo = [](const TempDir& d) {
    EXPECT_EQ(mkfifo(d.File("fifo").c_str(), 0600), 0);
    return d.File("fifo");
  };
  const auto zero_link = [](const TempDir& d) {
    EXPECT_EQ(symlink("/dev/zero", d.File("zero").c_str()), 0);
    return d.File("zero");
  };
  const auto directory = [](const TempDir& d) { return d.path(); };
  const auto missing = [](const TempDir& d) { return d.File("nosuch.toml"); };
  const auto memory = [](const TempDir&) { return std::string("/proc/self/mem"); };
  const auto too_long = [](const TempDir& d) {
    return d.Write("long.toml", std::string((std::size_t{16} << 20) + 1, '\n'));
  };
  const FileCase cases[] = {
      {"directory", "--parts", directory, "is a directory"},
      {"directory", "--file", directory, "is a directory"},
      {"FIFO without a writer", "--parts", fifo, "is not a regular file (a FIFO)"},
      {"FIFO without a writer", "--file", fifo, "is not a regular file (a FIFO)"},
      {"endless device", "--parts", [](const TempDir&) { return std::string("/dev/zero"); },
       "is not a regular file (a character device)"},
      {"link to an endless device", "--file", zero_link,
       "is not a regular file (a character device)"},
      {"memory of the process", "--parts", memory, "cannot be read: Input/output error"},
      {"memory of the process", "--file", memory, "cannot be read: Input/output error"},
      {"missing file", "--parts", missing, "cannot be opened: No such file or directory"},
      {"missing file", "--file", missing, "cannot be opened: No such file or directory"},
      {"one byte beyond 16 MiB", "--parts", too_long, "is longer than 16 MiB"},
  };
  for (const FileCase& c : cases) {
    TempDir dir;
    const std::string path = c.place(dir);
    const Ran ran = Tool(Command(c.option, path));
    EXPECT_EQ(ran.status, 1) << c.option << " " << c.what;
    EXPECT_EQ(ran.out, "") << c.option << " " << c.what;
    EXPECT_EQ(ran.err, "rfstage: " + std::string(c.option) + ": " + path + ": " + c.reason + "\n")
        << c.option << " " << c.what;
  }
}

// Permission bits do not stop root, so a run as root is made under an unused user id.
TEST(InputFiles, AFileThatCannotBeOpenedGivesTheSystemsReason) {
  TempDir dir;
  for (const std::string option : {"--parts", "--file"}) {
    const std::string path = dir.Write("closed", MwRecord("\"KT-X\""));
    chmod(path.c_str(), 0);
    RunRequest request = RequestFor(RFSTAGE_BINARY, "");
    request.arguments = Command(option, path);
    if (geteuid() == 0) request.user = 54323;
    const RunResult run = RunProgram(request);
    if (!run.started) GTEST_SKIP() << "cannot run under another user id here";
    EXPECT_TRUE(run.exited && run.status == 1) << run.Ending();
    EXPECT_EQ(run.err,
              "rfstage: " + option + ": " + path + ": cannot be opened: Permission denied\n");
  }
}

TEST(InputFiles, ALinkToARegularFileIsRead) {
  TempDir dir;
  ASSERT_EQ(symlink(kExampleParts.c_str(), dir.File("parts.toml").c_str()), 0);
  ASSERT_EQ(symlink(kDoubler.c_str(), dir.File("INPUTP.PAR").c_str()), 0);
  const Ran parts =
      Tool({"catalogue", "mwstage", "--parts", dir.File("parts.toml"), "--format", "csv"});
  EXPECT_EQ(parts.status, 0) << parts.err;
  EXPECT_NE(parts.out.find("\n,KT-X,"), std::string::npos) << parts.out;
  const Ran file = Tool({"mwmult", "--file", dir.File("INPUTP.PAR"), "--format", "csv"});
  EXPECT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(file.out, Tool({"mwmult", "--file", kDoubler, "--format", "csv"}).out);
}

std::string Repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// `parts` dotted parts: "a.a.a".
std::string Dotted(std::size_t parts) { return "a" + Repeated(".a", parts - 1); }

/// A parts file's text and the error line it must give (empty: the bounds let it through to
/// the parser and the record checks, which say `then`).
struct BoundCase {
  const char* what;   ///< shown on a failure
  std::string text;   ///< the file
  std::string error;  ///< after "rfstage: --parts: PATH:"
};

TEST(InputFiles, APartsFileBeyondTheBoundsIsRefusedBeforeItIsParsed) {
  const std::string record = MwRecord("\"KT-X\"");
  const std::string parts_16 = "a key or a table name of more than 16 dotted parts";
  const BoundCase cases[] = {
      // The 200 KB table header of 100,000 keys that once overflowed the parser's stack.
      {"header of 100,000 parts", "[" + Dotted(100'000) + "]\n", "1: " + parts_16},
      {"key of 100,000 parts", record + Dotted(100'000) + " = 1\n", "25: " + parts_16},
      {"key of 17 parts", record + Dotted(17) + " = 1\n", "25: " + parts_16},
      {"key of 16 parts", record + Dotted(16) + " = 1\n", "25: field a of \"KT-X\": unknown field"},
      {"quoted parts", record + "a" + Repeated(".\"b\"", 16) + " = 1\n", "25: " + parts_16},
      {"inline arrays 5,000 deep",
       record + "x = " + Repeated("[", 5000) + Repeated("]", 5000) + "\n",
       "25: brackets [ and { nested more than 16 deep"},
      {"inline tables 5,000 deep",
       record + "x = " + Repeated("{a = ", 5000) + "1" + Repeated("}", 5000) + "\n",
       "25: brackets [ and { nested more than 16 deep"},
      {"inline arrays 16 deep", record + "x = " + Repeated("[", 16) + Repeated("]", 16) + "\n",
       "25: field x of \"KT-X\": unknown field"},
      {"a line after a name of two lines",
       MwRecord("\"\"\"KT-\\\njoined\"\"\"") + Dotted(17) + " = 1\n", "26: " + parts_16},
      {"100,001 keys", "[[mwstage]]\n" + Repeated("k = 1\n", 100'000),
       "100001: more than 100000 keys and table headers"},
  };
  for (const BoundCase& c : cases) {
    TempDir dir;
    const std::string path = dir.Write("p.toml", c.text);
    const Ran ran = Tool({"catalogue", "mwstage", "--parts", path});
    EXPECT_EQ(ran.status, 2) << c.what;
    EXPECT_EQ(ran.out, "") << c.what;
    EXPECT_EQ(ran.err, "rfstage: --parts: " + path + ":" + c.error + "\n") << c.what;
  }
}

TEST(InputFiles, DotsAndBracketsInStringsAndCommentsAreNotCounted) {
  TempDir dir;
  const std::string dots = Repeated(".[{", 40);
  const std::string path = dir.Write(
      "p.toml", "# " + dots + "\n" + MwRecord("\"KT-escaped\\\"" + dots + "\"") +
                    MwRecord("\"\"\"KT-quoted" + dots + "\"\"\"\"\"") +
                    MwRecord("\"KT" + dots + "\"") + MwRecord("'KT-literal" + dots + "'") +
                    MwRecord("\"\"\"KT-multi" + dots + "\"\"\"") +
                    MwRecord("'''KT-multi-literal" + dots + "'''"));
  const Ran ran = Tool({"catalogue", "mwstage", "--parts", path, "--format", "csv"});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.out.find("\n,KT-multi-literal" + dots + ","), std::string::npos) << ran.out;
}

TEST(InputFiles, TheExamplePartsFileStillReads) {
  for (const char* program : {"mwstage", "hfstage"}) {
    const Ran ran = Tool({"catalogue", program, "--parts", kExampleParts, "--format", "csv"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.out.find(std::string("\n,KT-") + (program[0] == 'm' ? "X" : "Y") + ","),
              std::string::npos)
        << ran.out;
  }
}

/// A record's name (TOML text) and what the parts file gives with it.
struct NameCase {
  const char* name;             ///< the name as TOML writes it
  const char* error;            ///< after "PATH:LINE: the name ", or empty when the name is taken
  int line = 2;                 ///< the line of the refused name
  const char* first = nullptr;  ///< a record before it (TOML text), when there is one
};

TEST(InputFiles, NamesThatAreNotReachedOrHideARecordAreRefused) {
  const NameCase cases[] = {
      {R"("KT-X")", ""},
      {R"("KT X")", ""},
      {R"("Щ-1")", ""},
      {R"("a=b")", ""},
      {R"(" 5")", R"(" 5" begins or ends with a blank, which --transistor drops)"},
      {R"("KT-X ")", R"("KT-X " begins or ends with a blank, which --transistor drops)"},
      {R"("A,B")", R"("A,B" holds a comma, which --transistor takes as a list separator)"},
      {R"("2Т934Б")", R"("2Т934Б" is taken by "11-2Т934Б" once --transistor folds case and )"
                      R"(look-alike letters)"},
      {R"("2T934б")", R"("2T934б" is taken by "11-2Т934Б" once --transistor folds case and )"
                      R"(look-alike letters)"},
      {R"("11-2T934Б")", R"("11-2T934Б" is taken by "11-2Т934Б" once --transistor folds case )"
                         R"(and look-alike letters)"},
      {R"("ALL")", R"("ALL" is taken by "all" once --transistor folds case and look-alike )"
                   R"(letters)"},
      {R"("KT-X")",
       R"("KT-X" is taken by "kt-x" once --transistor folds case and look-alike )"
       R"(letters)",
       26, R"("kt-x")"},
      {R"("КТ-Х")",
       R"("КТ-Х" is taken by "KT-X" once --transistor folds case and look-alike )"
       R"(letters)",
       26, R"("KT-X")"},
      {R"("KT\u001b[31m")", R"("KT\x1b[31m" holds a control character (U+001B))"},
      {R"("KT\nX")", R"("KT\nX" holds a control character (U+000A))"},
      {R"("KT\tX")", R"("KT\tX" holds a control character (U+0009))"},
      {R"("\rKT")", R"("\rKT" holds a control character (U+000D))"},
      {R"("KT\u007f")", R"("KT\x7f" holds a control character (U+007F))"},
      {R"("KT\u0085")", R"("KT\u0085" holds a control character (U+0085))"},
      {R"("KT\u009b2J")", R"("KT\u009b2J" holds a control character (U+009B))"},
      {R"("=1+1")", R"("=1+1" begins with "=", which a spreadsheet takes for a formula)"},
      {R"("+KT")", R"("+KT" begins with "+", which a spreadsheet takes for a formula)"},
      {R"("-KT")", R"("-KT" begins with "-", which a spreadsheet takes for a formula)"},
      {R"x("@SUM(A1)")x",
       R"x("@SUM(A1)" begins with "@", which a spreadsheet takes for a formula)x"},
  };
  for (const NameCase& c : cases) {
    TempDir dir;
    const std::string first = c.first == nullptr ? "" : MwRecord(c.first);
    const std::string path = dir.Write("p.toml", first + MwRecord(c.name));
    const Ran ran = Tool({"catalogue", "mwstage", "--parts", path, "--format", "csv"});
    if (std::string(c.error).empty()) {
      EXPECT_EQ(ran.status, 0) << c.name << ": " << ran.err;
      EXPECT_EQ(ran.err, "") << c.name;
      continue;
    }
    EXPECT_EQ(ran.status, 2) << c.name;
    EXPECT_EQ(ran.out, "") << c.name;
    EXPECT_EQ(ran.err, "rfstage: --parts: " + path + ":" + std::to_string(c.line) + ": the name " +
                           c.error + "\n")
        << c.name;
  }
}

// The parser's own message may quote the character it stopped at: a control character is
// shown escaped, never handed to the terminal.
TEST(InputFiles, TheParsersMessageShowsNoControlCharacter) {
  TempDir dir;
  const std::string path = dir.Write("p.toml", "[[mwstage]]\n\xC2\x85k = 1\n");
  const Ran ran = Tool({"catalogue", "mwstage", "--parts", path});
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.err.rfind("rfstage: --parts: " + path + ":2: ", 0), 0u) << ran.err;
  EXPECT_NE(ran.err.find("'\\u0085'"), std::string::npos) << ran.err;
  EXPECT_EQ(ran.err.find('\x85'), std::string::npos) << ran.err;
}

// With a parts file beside the catalogue, every spelling that --transistor takes for a
// catalogue record (its type, Latin look-alike letters, the whole name) still reaches it.
TEST(InputFiles, TheCatalogueRecordStaysReachable) {
  TempDir dir;
  const std::string path = dir.Write("p.toml", MwRecord(R"("Mine")"));
  for (const char* spelling : {"2Т934Б", "2T934Б", "11-2T934Б"}) {
    const Ran ran = Tool({"mwstage", "--parts", path, "--transistor", spelling, "--freq", "4e8",
                          "--power", "10", "--format", "csv"});
    EXPECT_EQ(ran.status, 0) << spelling << ": " << ran.err;
    EXPECT_NE(ran.out.find(",11-2Т934Б,"), std::string::npos) << spelling << ": " << ran.out;
  }
}

}  // namespace
}  // namespace rfstage
