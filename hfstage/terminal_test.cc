// Drives the real program on a pseudo-terminal: the line editor's keys as typed one by one,
// and the terminal's mode given back after a normal end, after a fatal error and when a
// signal ends the program in the middle of an entry.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <string>

#include "tests/support/pty_session.h"

using test_support::NewTerminalMode;
using test_support::PtySession;

namespace {

constexpr int kPatienceMs = 5000;

/// Waits until the program has put the terminal into its one-key mode for an entry (line
/// mode and echo both off).
bool WaitForKeyMode(PtySession& session) {
  for (int waited = 0; waited < kPatienceMs; waited += 5) {
    if ((session.Mode().c_lflag & (ICANON | ECHO)) == 0) return true;
    session.Pause(5);
  }
  return false;
}

/// Waits for the next entry's "? " at the start of a line (the review's "ПРОДОЛЖАТЬ ? (1)"
/// holds one inside its text) and for the key mode, then types `keys`.
bool Answer(PtySession& session, const std::string& keys) {
  if (!session.ReadPast("\n? ", kPatienceMs) || !WaitForKeyMode(session)) return false;
  session.Type(keys);
  return true;
}

/// Whether the terminal's mode is the one it had before the program started.
void ExpectRestored(const PtySession& session) {
  const termios now = session.Mode();
  const termios before = NewTerminalMode();
  EXPECT_EQ(now.c_lflag, before.c_lflag);
  EXPECT_EQ(now.c_iflag, before.c_iflag);
  EXPECT_EQ(now.c_oflag, before.c_oflag);
  EXPECT_EQ(now.c_cc[VMIN], before.c_cc[VMIN]);
  EXPECT_EQ(now.c_cc[VTIME], before.c_cc[VTIME]);
  EXPECT_NE(now.c_lflag & ICANON, 0u);
  EXPECT_NE(now.c_lflag & ECHO, 0u);
}

TEST(TerminalTest, LineEditorKeysThenNormalEndRestoresTheMode) {
  PtySession session({HFSTAGE_BINARY});
  ASSERT_TRUE(session.Started());
  // Backspace (7F) deletes the 8; the Left arrow deletes the 9; a lone Esc (with time to
  // show it stands alone) clears "abc"; control and non-ASCII bytes are not taken.
  ASSERT_TRUE(Answer(session,
                     "3E8\x7f"
                     "7\r"));
  ASSERT_TRUE(Answer(session, "59\x1b[D0\b\b50\r"));
  ASSERT_TRUE(Answer(session, "abc\x1b"));
  session.Pause(200);
  session.Type(
      "\x01\xe0"
      "90\r");
  ASSERT_TRUE(Answer(session, "2\r"));
  ASSERT_TRUE(Answer(session, "1\r"));
  // At most 255 characters are taken: the rest of the keys are neither kept nor echoed.
  ASSERT_TRUE(Answer(session, "1" + std::string(299, 'x') + "\r"));
  ASSERT_TRUE(Answer(session, "1\r"));
  ASSERT_TRUE(Answer(session, "5\r"));
  const int status = session.Wait(kPatienceMs);
  ASSERT_TRUE(WIFEXITED(status)) << session.Screen();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string& screen = session.Screen();
  EXPECT_NE(screen.find("3E8\b \b7\r\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("59\b \b0\b \b\b \b50\r\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("abc\b \b\b \b\b \b90\r\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("F= 30000000 "), std::string::npos) << screen;
  EXPECT_NE(screen.find("P1= 50 "), std::string::npos) << screen;
  EXPECT_NE(screen.find("T= 90 "), std::string::npos) << screen;
  EXPECT_NE(screen.find("? 1" + std::string(254, 'x') + "\r\n"), std::string::npos) << screen;
  ExpectRestored(session);
}

TEST(TerminalTest, FatalErrorRestoresTheMode) {
  PtySession session({HFSTAGE_BINARY});
  ASSERT_TRUE(session.Started());
  for (const char* keys : {"3E7\r", "50\r", "90\r", "4\r"}) ASSERT_TRUE(Answer(session, keys));
  const int status = session.Wait(kPatienceMs);
  ASSERT_TRUE(WIFEXITED(status)) << session.Screen();
  EXPECT_EQ(WEXITSTATUS(status), 255);
  const std::string& screen = session.Screen();
  EXPECT_NE(screen.find("Error 11  at pgm-ctr:ST03"), std::string::npos) << screen;
  ExpectRestored(session);
}

TEST(TerminalTest, SignalDuringAnEntryRestoresTheMode) {
  PtySession session({HFSTAGE_BINARY});
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(Answer(session, "3E"));
  session.Signal(SIGTERM);
  const int status = session.Wait(kPatienceMs);
  ASSERT_TRUE(WIFSIGNALED(status)) << session.Screen();
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  ExpectRestored(session);
}

TEST(TerminalTest, InterruptKeyDuringAnEntryRestoresTheMode) {
  PtySession session({HFSTAGE_BINARY});
  ASSERT_TRUE(session.Started());
  ASSERT_TRUE(Answer(session, "3E7\r"));
  ASSERT_TRUE(Answer(session, "5\x03"));
  const int status = session.Wait(kPatienceMs);
  ASSERT_TRUE(WIFSIGNALED(status)) << session.Screen();
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  ExpectRestored(session);
}

}  // namespace
