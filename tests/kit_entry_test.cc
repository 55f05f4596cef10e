// End-to-end tests of the kit's entries: the real kit_probe program with bytes on stdin.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_directory.h"

using test_support::RequestFor;
using test_support::RunProgram;
using test_support::RunRequest;
using test_support::RunResult;
using test_support::ScratchDirectory;

namespace {

/// Runs kit_probe in a fresh directory with the words of `args` as its arguments and `input`
/// on stdin (a file), collecting stdout, stderr and the exit status.
RunResult Probe(const std::string& args, const std::string& input) {
  const ScratchDirectory dir;
  RunRequest request = RequestFor(KIT_PROBE, dir.path(), input);
  std::istringstream words(args);
  for (std::string word; words >> word;) request.arguments.push_back(word);
  const RunResult result = RunProgram(request);
  EXPECT_TRUE(result.exited) << args << ": " << result.Ending();
  return result;
}

TEST(KitEntry, EchoesEachLineAndEndsAtEndOfInput) {
  const RunResult o = Probe("microwave", "  12.5  \n\n");
  EXPECT_EQ(o.out, "?   12.5  \n 12.5 \n? \n 0 \n? \n");
  EXPECT_EQ(o.err, "kit_probe: end of input\n");
  EXPECT_EQ(o.status, 1);
}

TEST(KitEntry, RefusesMalformedNumbersAndAsksAgain) {
  const RunResult o = Probe("microwave", "1,2\n1E99\n7\n");
  EXPECT_EQ(o.out,
            "? 1,2\n\nRedo from start\n"
            "? 1E99\n\nOverflow\nRedo from start\n"
            "? 7\n 7 \n? \n");
}

TEST(KitEntry, HandlesLineEndsAndOddBytes) {
  struct Case {
    std::string input;
    std::string out;
  } cases[] = {
      {"3\r\n4\n", "? 3\n 3 \n? 4\n 4 \n? \n"},         // CR LF is one line end
      {"5", "? 5\n 5 \n? \n"},                          // a last line without LF
      {std::string("6\0\x01\n", 4), "? 6\n 6 \n? \n"},  // control bytes are not taken
      {"", "? \n"},                                     // nothing at all
  };
  for (const Case& c : cases) EXPECT_EQ(Probe("microwave", c.input).out, c.out);
}

TEST(KitEntry, KeepsAt255CharactersOfALongLine) {
  const std::string digits(10000, '1');
  const RunResult o = Probe("microwave", digits + "\n");
  EXPECT_EQ(o.out, "? " + std::string(255, '1') + "\n\nOverflow\nRedo from start\n? \n");
}

/// A text written from column 0 as the screen writes it: a line end after every 80 characters
/// that more follow.
std::string Wrapped(const std::string& text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); at += 80) {
    if (at > 0) out += '\n';
    out += text.substr(at, 80);
  }
  return out;
}

/// The input of a text entry of the line "0", then one of `line`: the second line is in the
/// kit's input buffer when it is read (the first comes with the first read of stdin).
std::string AfterALine(const std::string& line) { return "0\n" + line + "\n"; }

/// What kit_probe writes for AfterALine(typed) taken as `line` in either profile: the echoes
/// and the texts.
std::string TextShown(const std::string& line) {
  return "? 0\n[0]\n? " + line + "\n" + Wrapped("[" + line + "]") + "\n? \n";
}

TEST(KitEntry, ALineIsEditedTheSameWhateverItsLengthAndBytes) {
  const std::string a255(255, 'a');
  const std::string a254(254, 'a');
  struct Case {
    std::string input;
    std::string line;  // the edited line, echoed and taken as the text
  } cases[] = {
      {a255, a255},                // as long as an entry keeps
      {a255 + "a", a255},          // one more: cut
      {a255 + "\bb", a254 + "b"},  // a Backspace past the kept length
      {"x\x7fy", "y"},             // DEL deletes
      {"p\tq", "p\tq"},            // a tab is kept
      {"~ !", "~ !"},              // the printable ends
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Probe("microwave text", AfterALine(c.input)).out, TextShown(c.line)) << c.input;
  }
  EXPECT_EQ(Probe("hf text", AfterALine(a255 + "\bb")).out, TextShown(a254 + "b"));
  EXPECT_EQ(Probe("hf text", AfterALine("p\tq")).out, TextShown("pq"));
  EXPECT_EQ(Probe("hf text", AfterALine("x\x7fy")).out, TextShown("y"));
}

TEST(KitEntry, HfEntriesNeverAskAgainForAMalformedLine) {
  const RunResult o = Probe("hf",
                            "abc\n12x\n&H10\n1\x08"
                            "9\n");
  EXPECT_EQ(o.out, "? abc\n 0 \n? 12x\n 12 \n? &H10\n 16 \n? 9\n 9 \n? \n");
  EXPECT_EQ(o.err, "kit_probe: end of input\n");
}

TEST(KitEntry, TextEntriesFollowTheirProfile) {
  EXPECT_EQ(Probe("microwave text", "a,b\n \"x, y\" \n").out,
            "? a,b\n\nRedo from start\n?  \"x, y\" \n[x, y]\n? \n");
  EXPECT_EQ(Probe("hf text", "a,b\n").out, "? a,b\n[a]\n? \n");
}

TEST(KitEntry, ACommandRunAfterARawLineReadsTheRestOfStdin) {
  const RunResult o = Probe("microwave shell", "first\nsecond\nthird\n");
  EXPECT_EQ(o.out, "first\nsecond\nthird\nstatus 0 \n");
  EXPECT_EQ(o.status, 0);
}

}  // namespace
