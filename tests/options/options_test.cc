// The command line of a program: --help, --version and a refused argument, each run of the
// real program checked for its stdout, its stderr and its exit status.
//   options_test PROGRAM-BINARY help|version|refused|full-stdout
// The build's version and the encoding its terminal speaks come as OPTIONS_VERSION and
// OPTIONS_ENCODING.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_directory.h"

using test_support::Escaped;
using test_support::InputFrom;
using test_support::OutputTo;
using test_support::RequestFor;
using test_support::RunProgram;
using test_support::RunRequest;
using test_support::RunResult;
using test_support::ScratchDirectory;

namespace {

/// Runs the program in an empty folder with `arguments`. With `stdout_to_dev_full` stdin is
/// empty and stdout /dev/full; otherwise stdin is a pipe that holds a line, so that a program
/// that starts its dialogue instead of answering is seen by its output.
RunResult Run(const std::string& binary, const std::vector<std::string>& arguments,
              bool stdout_to_dev_full = false) {
  const ScratchDirectory dir;
  RunRequest request = RequestFor(binary, dir.path(), stdout_to_dev_full ? "" : "5\n");
  request.arguments = arguments;
  request.input_from = stdout_to_dev_full ? InputFrom::File : InputFrom::Pipe;
  if (stdout_to_dev_full) request.output = OutputTo::DevFull;
  request.limit = std::chrono::seconds(10);
  const RunResult result = RunProgram(request);
  EXPECT_TRUE(result.started) << binary;
  EXPECT_FALSE(result.timed_out) << binary << " " << result.Ending();
  return result;
}

std::string NameOf(const std::string& binary) {
  return std::filesystem::path(binary).filename().string();
}

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

/// --help: the usage on stdout (it names the program, the options and the manual), nothing
/// on stderr, status 0; -h, its short form, gives the same.
void CheckHelp(const std::string& binary) {
  const std::string name = NameOf(binary);
  const RunResult r = Run(binary, {"--help"});
  EXPECT_EQ(r.Ending(), "exit status 0");
  EXPECT_EQ(Escaped(r.err), "");
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Usage: " + name) << Escaped(r.out);
  const std::vector<std::string> words = {"-h, --help", "--version", "man " + name,
                                          OPTIONS_ENCODING};
  for (const std::string& word : words) {
    EXPECT_NE(r.out.find(word), std::string::npos) << "--help does not mention " << word;
  }
  const RunResult short_form = Run(binary, {"-h"});
  EXPECT_EQ(short_form.Ending(), "exit status 0");
  EXPECT_EQ(Escaped(short_form.err), "");
  EXPECT_EQ(Escaped(short_form.out), Escaped(r.out)) << "-h answers otherwise than --help";
}

/// --version: "<program> (rfstage) VERSION, the build that speaks ENCODING" as its one line,
/// nothing on stderr, status 0.
void CheckVersion(const std::string& binary) {
  const RunResult r = Run(binary, {"--version"});
  EXPECT_EQ(r.Ending(), "exit status 0");
  EXPECT_EQ(Escaped(r.err), "");
  EXPECT_EQ(Escaped(r.out),
            Escaped(NameOf(binary) + " (rfstage) " OPTIONS_VERSION
                                     ", the build that speaks " OPTIONS_ENCODING "\n"));
}

/// A wrong option, a stray word, and --help with more after it: nothing on stdout, one line
/// on stderr that names the program and then the first refused word, status 2.
void CheckRefused(const std::string& binary) {
  const std::string name = NameOf(binary);
  // clang-format off
  const std::vector<std::vector<std::string>> refused = {
      {"--frobnicate"}, {"-x"}, {"INPUTP.PAR"}, {"-h", "--help"}, {"--help", "--version"},
      {"--version", "x"}, {"-h", "x"}};
  // clang-format on
  for (const std::vector<std::string>& arguments : refused) {
    const std::string& first = arguments.front();
    const RunResult r = Run(binary, arguments);
    EXPECT_EQ(r.Ending(), "exit status 2") << first;
    EXPECT_EQ(Escaped(r.out.substr(0, 200)), "") << first;
    EXPECT_EQ(Lines(r.err), 1u) << first << ": " << Escaped(r.err);
    EXPECT_EQ(r.err.rfind(name + ": ", 0), 0u) << first << ": " << Escaped(r.err);
    EXPECT_NE(r.err.find(first, name.size() + 2), std::string::npos) << first << ": " << r.err;
  }
}

/// --help and --version with stdout on /dev/full: one line on stderr, status 1.
void CheckFullStdout(const std::string& binary) {
  for (const char* option : {"--help", "-h", "--version"}) {
    const RunResult r = Run(binary, {option}, /*stdout_to_dev_full=*/true);
    EXPECT_EQ(r.Ending(), "exit status 1") << option;
    EXPECT_EQ(Escaped(r.err), Escaped(NameOf(binary) + ": write error on standard output\n"))
        << option;
  }
}

/// Each kind of command line, by the name CTest gives it.
struct Kind {
  const char* name;
  void (*check)(const std::string& binary);
};

// clang-format off
constexpr Kind kKinds[] = {
    {"help", CheckHelp},
    {"version", CheckVersion},
    {"refused", CheckRefused},
    {"full-stdout", CheckFullStdout},
};
// clang-format on

/// One registered check of one program.
class OptionTest : public testing::Test {
 public:
  OptionTest(std::string binary, const Kind& kind) : binary_(std::move(binary)), kind_(kind) {}
  void TestBody() override { kind_.check(binary_); }

 private:
  std::string binary_;
  const Kind& kind_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) {
    return argc == 3 && std::string(argv[2]) == k.name;
  });
  if (kind == std::end(kKinds)) {
    std::fprintf(stderr, "usage: %s PROGRAM-BINARY help|version|refused|full-stdout\n", argv[0]);
    return 1;
  }
  const std::string binary = argv[1];
  testing::RegisterTest(
      NameOf(binary).c_str(), kind->name, nullptr, nullptr, __FILE__, __LINE__,
      [binary, kind]() -> testing::Test* { return new OptionTest(binary, *kind); });
  return RUN_ALL_TESTS();
}
