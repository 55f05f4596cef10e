// When the screen's output reaches stdout: right before each read(2) of stdin, not before each
// typed line. Runs the kit in a child process whose stdin is a pipe holding a whole script.
// Its stdout is a packet socket, which keeps each write(2) a message of its own, so the
// writes are counted by the messages; its reads are counted from /proc/self/io.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "console/keyboard.h"
#include "console/screen.h"

namespace kit {

namespace {

/// The counts of system calls the process made so far.
struct CallCounts {
  long reads = 0;
  long writes = 0;
};

CallCounts ReadCallCounts() {
  std::ifstream io("/proc/self/io");
  CallCounts counts;
  std::string key;
  long value = 0;
  while (io >> key >> value) {
    if (key == "syscr:") counts.reads = value;
    if (key == "syscw:") counts.writes = value;
  }
  return counts;
}

/// What the child did: its writes and reads of a session, and its screen.
struct Session {
  long writes = -1;
  long reads = -1;
  std::string screen;
};

/// Runs `entries` prompts ("? " and a typed line each) in a child process over stdin holding
/// `typed` in one piece.
Session RunPrompts(const std::string& typed, int entries) {
  int input[2];
  EXPECT_EQ(pipe(input), 0);
  EXPECT_EQ(write(input[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  close(input[1]);
  int screen[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, screen), 0);
  int counts[2];
  EXPECT_EQ(pipe(counts), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(screen[1], STDOUT_FILENO);
    close(screen[0]);
    close(screen[1]);
    const CallCounts before = ReadCallCounts();
    for (int i = 0; i < entries; ++i) {
      ScreenWrite("? ");
      if (!KeyboardReadLine(255, LineEditing::Plain)) break;
    }
    ScreenWrite("end");
    ScreenFlush();
    const CallCounts after = ReadCallCounts();
    // Reading /proc/self/io is a read too (at least one): only the session's are reported.
    const CallCounts probe_before = ReadCallCounts();
    const CallCounts probe_after = ReadCallCounts();
    const long reads = after.reads - before.reads - (probe_after.reads - probe_before.reads);
    [[maybe_unused]] const ssize_t n = write(counts[1], &reads, sizeof reads);
    _exit(0);
  }
  close(input[0]);
  close(screen[1]);
  close(counts[1]);
  Session session;
  EXPECT_EQ(read(counts[0], &session.reads, sizeof session.reads),
            static_cast<ssize_t>(sizeof session.reads));
  close(counts[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  session.writes = 0;
  char message[1 << 16];
  for (ssize_t n; (n = recv(screen[0], message, sizeof message, MSG_DONTWAIT)) > 0;) {
    ++session.writes;
    session.screen.append(message, static_cast<std::size_t>(n));
  }
  close(screen[0]);
  return session;
}

TEST(FlushRule, AScriptInOnePieceCostsOneWritePerRead) {
  const Session session = RunPrompts("1\n2\n3\n4\n5\n", 5);
  // One read takes the whole script; the first prompt goes out before it, everything else at
  // the end.
  EXPECT_EQ(session.reads, 1);
  EXPECT_EQ(session.writes, 2);
  EXPECT_EQ(session.screen, "? 1\n? 2\n? 3\n? 4\n? 5\nend");
}

TEST(FlushRule, TheScreenGoesOutBeforeTheReadThatFindsTheEnd) {
  // Two lines, three prompts: the third prompt needs a second read, which finds the end.
  const Session session = RunPrompts("1\n2\n", 3);
  EXPECT_EQ(session.reads, 2);
  EXPECT_EQ(session.writes, 3);  // before each read, and the text after the end
  EXPECT_EQ(session.screen, "? 1\n? 2\n? end");
}

}  // namespace

}  // namespace kit
