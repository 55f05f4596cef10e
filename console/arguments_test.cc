/*
 * Checks the command line answers at three levels: the classification of argument lists, the exact
 * or partial wording of each text, and the bytes and status that result when an answer is written
 * to real streams. The stream tests use temporary files in place of stdout and stderr and read
 * them back. HandleCommandLine is not called here, as it would end the test process. The encoding
 * and version macros must be the same as those arguments.cc is built with, because the expected
 * texts depend on them.
 */
#include "console/arguments.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kit {
namespace {

const ProgramUsage kUsage{"mwstage", "Computes a microwave power amplifier stage."};

struct ClassifyCase {
  std::vector<std::string_view> arguments;
  CommandLineRequest expected;
};

// Near misses matter most here: other case, a doubled letter, a shortened name, an attached value,
// an empty string, and a valid option followed by another argument all have to be refused.
TEST(ClassifyArguments, OnlyOneHelpOrVersionIsAnswered) {
  // clang-format off
  const ClassifyCase cases[] = {
      {{}, CommandLineRequest::RunDialogue},
      {{"--help"}, CommandLineRequest::ShowHelp},
      {{"--version"}, CommandLineRequest::ShowVersion},
      {{"-h"}, CommandLineRequest::ShowHelp},
      {{"-h", "--version"}, CommandLineRequest::Refuse},
      {{"-H"}, CommandLineRequest::Refuse},
      {{"-hh"}, CommandLineRequest::Refuse},
      {{"--hel"}, CommandLineRequest::Refuse},
      {{"--help=yes"}, CommandLineRequest::Refuse},
      {{"help"}, CommandLineRequest::Refuse},
      {{""}, CommandLineRequest::Refuse},
      {{"--help", "--version"}, CommandLineRequest::Refuse},
      {{"--version", "x"}, CommandLineRequest::Refuse},
      {{"INPUTP.PAR"}, CommandLineRequest::Refuse},
  };
  // clang-format on
  for (const ClassifyCase& c : cases) {
    // The message tests for an empty list first, because the first case has no element 0 to show.
    EXPECT_EQ(ClassifyArguments(c.arguments), c.expected)
        << "arguments: " << (c.arguments.empty() ? "(none)" : std::string(c.arguments[0]));
  }
}

// Covers both wordings, chosen by a leading dash, and shows that a second argument such as "10" is
// left out. In the last case the line end, 0x1B and 0x7F become visible escapes, so the refusal
// still ends in its only line end.
TEST(RefusalText, NamesTheFirstArgumentOnOneLine) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string expected;
  };
  // clang-format off
  const Case cases[] = {
      {{"--frequency=4E8"},
       "mwstage: unknown option '--frequency=4E8' (mwstage --help tells more)\n"},
      {{"4E8", "10"}, "mwstage: takes no arguments, not '4E8' (mwstage --help tells more)\n"},
      {{"a\nb\x1b\x7f"},
       "mwstage: takes no arguments, not 'a\\x0Ab\\x1B\\x7F' (mwstage --help tells more)\n"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(RefusalText(kUsage, c.arguments), c.expected);
}

TEST(HelpText, TellsUsageOptionsEncodingAndManual) {
  const std::string help = HelpText(kUsage);
  EXPECT_TRUE(help.starts_with("Usage: mwstage\n")) << help;
  EXPECT_NE(help.find(kUsage.summary), std::string::npos) << help;
  EXPECT_NE(help.find("  -h, --help "), std::string::npos) << help;
  EXPECT_NE(help.find("  --version "), std::string::npos) << help;
  EXPECT_NE(help.find("man mwstage\n"), std::string::npos) << help;
#ifdef CONSOLE_ENCODING_UTF8
  EXPECT_NE(help.find("UTF-8"), std::string::npos) << help;
  EXPECT_EQ(help.find("CP866"), std::string::npos) << help;
#else
  // The absence of the other name is not checked in this build, since its note also mentions UTF-8
  // terminals.
  EXPECT_NE(help.find("CP866"), std::string::npos) << help;
#endif
  EXPECT_TRUE(help.ends_with("\n"));
  std::size_t line_start = 0;
  while (line_start < help.size()) {
    const std::size_t line_end = help.find('\n', line_start);
    // The length excludes the line end, so 79 characters is the widest line that passes.
    EXPECT_LT(line_end - line_start, 80u) << "a line wider than the console: " << help;
    line_start = line_end + 1;
  }
}

TEST(VersionText, NamesProgramAndBuildVersion) {
#ifdef CONSOLE_ENCODING_UTF8
  const std::string encoding = "UTF-8";
#else
  const std::string encoding = "CP866";
#endif
  // The summary is left empty because the version text does not use it.
  EXPECT_EQ(VersionText({"hfstage", ""}),
            "hfstage (rfstage) " RFSTAGE_VERSION ", the build that speaks " + encoding + "\n");
}

// The answer written to real streams: what lands where, and the status.
struct Answered {
  CommandLineStatus status;
  std::string out;
  std::string err;
};

// Rewinding is needed twice over: the text starts at the beginning, and a stream that was just
// written must be repositioned before it is read.
std::string Contents(std::FILE* stream) {
  std::rewind(stream);
  std::string text;
  // The result stays an int until it has been compared, so that a 0xFF byte is not taken for EOF.
  for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
  return text;
}

Answered Answer(std::vector<std::string_view> arguments) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const CommandLineStatus status = AnswerCommandLine(kUsage, arguments, out, err);
  // Both streams are read before they are closed, because a temporary file is deleted on closing.
  Answered answered{status, Contents(out), Contents(err)};
  std::fclose(out);
  std::fclose(err);
  return answered;
}

TEST(AnswerCommandLine, HelpAndVersionOnStdoutRefusalOnStderr) {
  // Both spellings must give the same bytes and leave the error stream empty.
  for (const std::string_view option : {"--help", "-h"}) {
    const Answered help = Answer({option});
    EXPECT_EQ(help.status, CommandLineStatus::Answered) << option;
    EXPECT_EQ(help.out, HelpText(kUsage)) << option;
    EXPECT_EQ(help.err, "") << option;
  }

  const Answered version = Answer({"--version"});
  EXPECT_EQ(version.status, CommandLineStatus::Answered);
  EXPECT_EQ(version.out, VersionText(kUsage));
  EXPECT_EQ(version.err, "");

  const Answered refused = Answer({"-x"});
  EXPECT_EQ(refused.status, CommandLineStatus::Misused);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "mwstage: unknown option '-x' (mwstage --help tells more)\n");
}

// On Linux, writes to /dev/full fail for lack of space. The short version text can fit in the
// stream's buffer, so this exercises the flush check in WriteAll as well as the fallback message
// on the error stream.
TEST(AnswerCommandLine, FullStdoutIsAWriteError) {
  std::FILE* full = std::fopen("/dev/full", "w");
  // The skip returns from the test, so a system without the device never passes a null stream on.
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  std::FILE* err = std::tmpfile();
  const std::vector<std::string_view> arguments{"--version"};
  EXPECT_EQ(AnswerCommandLine(kUsage, arguments, full, err), CommandLineStatus::WriteFailed);
  EXPECT_EQ(Contents(err), "mwstage: write error on standard output\n");
  std::fclose(full);
  std::fclose(err);
}

}  // namespace
}  // namespace kit
