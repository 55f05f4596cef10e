// The session generator: reproducible from its seed, and never handing the shell anything
// but the harmless commands it knows.
#include "tests/random_sessions/sessions.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Sessions, TheSameSeedGivesTheSameSession) {
  for (Program program : {Program::Mwstage, Program::Mwmult, Program::Hfstage}) {
    // The seeds include 0 and one wider than 32 bits, so a seed cut to 32 bits somewhere would
    // still have to be cut the same way twice.
    for (std::uint64_t seed : {0ull, 1ull, 77ull, 0xFFFFFFFFFFFFull}) {
      const Session a = MakeSession(program, seed);
      const Session b = MakeSession(program, seed);
      EXPECT_EQ(a.Input(), b.Input());
      EXPECT_EQ(a.file.has_value(), b.file.has_value());
      // Reached only when a has a file; the check above does not stop the test, but it reports a
      // file present on one side only.
      if (a.file) {
        EXPECT_EQ(a.file->contents, b.file->contents);
      }
    }
  }
}

TEST(Sessions, PauseAnswersRunOnlyHarmlessCommands) {
  // Written out again instead of shared with the generator, so a command added there fails here
  // until someone has judged it harmless too.
  const std::set<std::string> harmless = {"true",
                                          "false",
                                          "exit 3",
                                          "exit 255",
                                          "no_such_command_rfstage",
                                          "kill -KILL $$",
                                          "echo from the pause",
                                          "if then fi (",
                                          "rm -f INPUTP.PAR",
                                          ": > INPUTP.PAR",
                                          "ls >/dev/null",
                                          "read line",
                                          "read line; exit 1",
                                          "cat /dev/null"};
  std::set<std::string> seen;
  // Follows each session as mwmult would: refused lines and those that leave no command run
  // nothing, and what remains is compared after editing, whereas PauseAnswer judges the raw bytes.
  for (std::uint64_t seed = 0; seed < 20000; ++seed) {
    const Session s = MakeSession(Program::Mwmult, seed);
    for (std::size_t i = 0; i < PauseLineCount(s); ++i) {
      if (RefusedPauseLine(s.lines[i])) continue;
      const std::string command = PauseCommandOf(s.lines[i]);
      if (command.empty()) continue;
      EXPECT_TRUE(harmless.count(command)) << "seed " << seed << ": \"" << command << "\"";
      seen.insert(command);
    }
  }
  // The loop would also pass if no command ever came up, so at least 10 of the 14 must have been
  // seen.
  EXPECT_GE(seen.size(), 10u) << "the pauses hardly ever get a command";
}

TEST(Sessions, InputEndsWhereTheSessionSaysSo) {
  Session s;
  s.lines = {"1", "2\r", ""};
  // The empty last line still gives its own line feed, and the CR stays in front of the one it
  // belongs to.
  EXPECT_EQ(s.Input(), "1\n2\r\n\n");
  s.last_line_ended = false;
  s.lines = {"1", "22"};
  EXPECT_EQ(s.Input(), "1\n22");
}

}  // namespace
