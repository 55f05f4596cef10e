// End-to-end tests of the kit's entries: the real kit_probe program with bytes on stdin.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

/// What a program run printed.
struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

/// Runs kit_probe with `args` and `input` on stdin (a file), collecting stdout and stderr.
Outcome Probe(const std::string& args, const std::string& input) {
  char dir[] = "/tmp/kit_probe.XXXXXX";
  EXPECT_NE(mkdtemp(dir), nullptr);
  const std::string base(dir);
  std::ofstream(base + "/in", std::ios::binary) << input;
  const std::string command = std::string(KIT_PROBE) + " " + args + " <" + base + "/in >" + base +
                              "/out 2>" + base + "/err";
  const int status = std::system(command.c_str());
  auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  Outcome outcome{slurp(base + "/out"), slurp(base + "/err"), WEXITSTATUS(status)};
  if (std::system(("rm -rf " + base).c_str()) != 0) {
    std::fprintf(stderr, "cannot remove %s\n", base.c_str());
  }
  return outcome;
}

TEST(KitEntry, EchoesEachLineAndEndsAtEndOfInput) {
  const Outcome o = Probe("microwave", "  12.5  \n\n");
  EXPECT_EQ(o.out, "?   12.5  \n 12.5 \n? \n 0 \n? \n");
  EXPECT_EQ(o.err, "kit_probe: end of input\n");
  EXPECT_EQ(o.status, 1);
}

TEST(KitEntry, RefusesMalformedNumbersAndAsksAgain) {
  const Outcome o = Probe("microwave", "1,2\n1E99\n7\n");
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
      {"3\r\n4\n", "? 3\n 3 \n? 4\n 4 \n? \n"},          // CR LF is one line end
      {"5", "? 5\n 5 \n? \n"},                           // a last line without LF
      {std::string("6\0\x01\n", 4), "? 6\n 6 \n? \n"},   // control bytes are not taken
      {"", "? \n"},                                      // nothing at all
  };
  for (const Case& c : cases) EXPECT_EQ(Probe("microwave", c.input).out, c.out);
}

TEST(KitEntry, KeepsAt255CharactersOfALongLine) {
  const std::string digits(10000, '1');
  const Outcome o = Probe("microwave", digits + "\n");
  EXPECT_EQ(o.out, "? " + std::string(255, '1') + "\n\nOverflow\nRedo from start\n? \n");
}

TEST(KitEntry, HfEntriesNeverAskAgainForAMalformedLine) {
  const Outcome o = Probe("hf", "abc\n12x\n&H10\n1\x08" "9\n");
  EXPECT_EQ(o.out, "? abc\n 0 \n? 12x\n 12 \n? &H10\n 16 \n? 9\n 9 \n? \n");
  EXPECT_EQ(o.err, "kit_probe: end of input\n");
}

TEST(KitEntry, TextEntriesFollowTheirProfile) {
  EXPECT_EQ(Probe("microwave text", "a,b\n \"x, y\" \n").out,
            "? a,b\n\nRedo from start\n?  \"x, y\" \n[x, y]\n? \n");
  EXPECT_EQ(Probe("hf text", "a,b\n").out, "? a,b\n[a]\n? \n");
}

TEST(KitEntry, ACommandRunAfterARawLineReadsTheRestOfStdin) {
  const Outcome o = Probe("microwave shell", "first\nsecond\nthird\n");
  EXPECT_EQ(o.out, "first\nsecond\nthird\nstatus 0 \n");
  EXPECT_EQ(o.status, 0);
}

}  // namespace
