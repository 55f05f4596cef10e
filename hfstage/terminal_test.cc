// Drives the real program on a pseudo-terminal: the line editor's keys as typed one by one,
// and the terminal's mode given back after a normal end, after a fatal error and when a
// signal ends the program in the middle of an entry.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr auto kPatience = std::chrono::seconds(5);

/// The program running on a pseudo-terminal whose slave side the test keeps open.
class TerminalSession {
 public:
  TerminalSession() {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    tcgetattr(slave_, &initial_);
    pid_ = fork();
    if (pid_ == 0) {
      close(master_);
      login_tty(slave_);
      execl(HFSTAGE_BINARY, "hfstage", static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  ~TerminalSession() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
    close(slave_);
  }

  bool started() const { return master_ >= 0 && pid_ > 0; }

  /// Reads the screen until `text` appears after what earlier waits consumed.
  bool WaitFor(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      const std::size_t at = screen_.find(text, consumed_);
      if (at != std::string::npos) {
        consumed_ = at + text.size();
        return true;
      }
      if (std::chrono::steady_clock::now() > deadline || !ReadSome()) return false;
    }
  }

  /// Waits until the program has put the terminal into its one-key mode for an entry.
  bool WaitForKeyMode() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      if ((Mode().c_lflag & (ICANON | ECHO)) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  /// Waits for the next entry's "? " at the start of a line (the review's "ПРОДОЛЖАТЬ ? (1)"
  /// holds one inside its text) and for the key mode, then types `keys`.
  bool Answer(const std::string& keys) {
    if (!WaitFor("\n? ") || !WaitForKeyMode()) return false;
    Type(keys);
    return true;
  }

  void Type(const std::string& keys) {
    ssize_t written = write(master_, keys.data(), keys.size());
    static_cast<void>(written);
  }

  /// The exit status as waitpid reports it, or -1 when the program does not end in time.
  int WaitForExit() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        while (ReadSome(0)) {
        }
        return status;
      }
      ReadSome(10);
    }
    return -1;
  }

  /// The terminal's mode now.
  termios Mode() const {
    termios mode{};
    tcgetattr(slave_, &mode);
    return mode;
  }

  const termios& initial() const { return initial_; }
  pid_t pid() const { return pid_; }
  const std::string& screen() const { return screen_; }

 private:
  /// Appends what the program wrote within `wait_ms`; false when nothing came.
  bool ReadSome(int wait_ms = 100) {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, wait_ms) <= 0) return wait_ms > 0 && !exited_;
    char bytes[4096];
    const ssize_t n = read(master_, bytes, sizeof bytes);
    if (n <= 0) return false;
    screen_.append(bytes, static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  termios initial_{};
  std::string screen_;
  std::size_t consumed_ = 0;
};

/// Whether the terminal's mode is the one it had before the program started.
void ExpectRestored(const TerminalSession& session) {
  const termios now = session.Mode();
  const termios& before = session.initial();
  EXPECT_EQ(now.c_lflag, before.c_lflag);
  EXPECT_EQ(now.c_iflag, before.c_iflag);
  EXPECT_EQ(now.c_oflag, before.c_oflag);
  EXPECT_EQ(now.c_cc[VMIN], before.c_cc[VMIN]);
  EXPECT_EQ(now.c_cc[VTIME], before.c_cc[VTIME]);
  EXPECT_NE(now.c_lflag & ICANON, 0u);
  EXPECT_NE(now.c_lflag & ECHO, 0u);
}

TEST(TerminalTest, LineEditorKeysThenNormalEndRestoresTheMode) {
  TerminalSession session;
  ASSERT_TRUE(session.started());
  // Backspace (7F) deletes the 8; the Left arrow deletes the 9; a lone Esc (with time to
  // show it stands alone) clears "abc"; control and non-ASCII bytes are not taken.
  ASSERT_TRUE(session.Answer("3E8\x7f" "7\r"));
  ASSERT_TRUE(session.Answer("59\x1b[D0\b\b50\r"));
  ASSERT_TRUE(session.Answer("abc\x1b"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  session.Type("\x01\xe0" "90\r");
  ASSERT_TRUE(session.Answer("2\r"));
  ASSERT_TRUE(session.Answer("1\r"));
  // At most 255 characters are taken: the rest of the keys are neither kept nor echoed.
  ASSERT_TRUE(session.Answer("1" + std::string(299, 'x') + "\r"));
  ASSERT_TRUE(session.Answer("1\r"));
  ASSERT_TRUE(session.Answer("5\r"));
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << session.screen();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string& screen = session.screen();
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
  TerminalSession session;
  ASSERT_TRUE(session.started());
  for (const char* keys : {"3E7\r", "50\r", "90\r", "4\r"}) ASSERT_TRUE(session.Answer(keys));
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << session.screen();
  EXPECT_EQ(WEXITSTATUS(status), 255);
  const std::string& screen = session.screen();
  EXPECT_NE(screen.find("Error 11  at pgm-ctr:ST03"), std::string::npos) << screen;
  ExpectRestored(session);
}

TEST(TerminalTest, SignalDuringAnEntryRestoresTheMode) {
  TerminalSession session;
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.Answer("3E"));
  kill(session.pid(), SIGTERM);
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFSIGNALED(status)) << session.screen();
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  ExpectRestored(session);
}

TEST(TerminalTest, InterruptKeyDuringAnEntryRestoresTheMode) {
  TerminalSession session;
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.Answer("3E7\r"));
  ASSERT_TRUE(session.Answer("5\x03"));
  const int status = session.WaitForExit();
  ASSERT_TRUE(WIFSIGNALED(status)) << session.screen();
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  ExpectRestored(session);
}

}  // namespace
