// The console kit on a real terminal: pty_probe runs on a pseudo-terminal made by the test.
// The terminal's mode is read through the master after the program has ended: line mode
// and echo must be back whatever way the program took out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <tuple>

#include "tests/support/pty_session.h"

using test_support::AsOnANewTerminal;
using test_support::CanonicalWithEcho;
using test_support::PtySession;

namespace {

std::vector<std::string> Probe(const std::string& profile, const std::string& action) {
  return {PTY_PROBE, profile, action};
}

/// A printed line as the terminal shows it: broken at column 80, each piece ending its line.
std::string Wrapped(const std::string& text) {
  std::string screen;
  for (std::size_t at = 0; at < text.size(); at += 80) screen += text.substr(at, 80) + "\r\n";
  return screen;
}

/// The exit status of a normal end, or -1.
int ExitStatus(int status) { return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

TEST(PtyTerminalMode, IsRestoredAfterANormalEnd) {
  for (const char* profile : {"microwave", "hf"}) {
    PtySession run(Probe(profile, "number"));
    ASSERT_TRUE(run.ReadUntil("? ")) << profile << run.Screen();
    run.Type("42\r");
    EXPECT_EQ(ExitStatus(run.Wait()), 0) << profile;
    EXPECT_NE(run.Screen().find(" 42 \r\n"), std::string::npos) << profile << run.Screen();
    EXPECT_TRUE(AsOnANewTerminal(run.Mode())) << profile;
  }
}

TEST(PtyTerminalMode, MicrowaveEntriesUseTheTerminalsOwnLineMode) {
  PtySession run(Probe("microwave", "number"));
  ASSERT_TRUE(run.ReadUntil("? "));
  EXPECT_TRUE(AsOnANewTerminal(run.Mode()));  // never switched to key mode
  run.Type("abc\r");
  ASSERT_TRUE(run.ReadUntil("Redo from start\r\n? "));
  run.Type(
      "1\x08"
      "7\r");  // the terminal's own erase is 0x7F; 0x08 reaches the kit, which applies it
  EXPECT_EQ(ExitStatus(run.Wait()), 0);
  // The terminal echoes the typed line; the kit adds no echo of its own.
  EXPECT_EQ(run.Screen(), "? abc\r\n\r\nRedo from start\r\n? 1^H7\r\n 7 \r\n");
  EXPECT_TRUE(AsOnANewTerminal(run.Mode()));
}

TEST(PtyTerminalMode, EndOfInputOnTheTerminalEndsTheProgram) {
  PtySession run(Probe("microwave", "number"));
  ASSERT_TRUE(run.ReadUntil("? "));
  run.Type("\x04");  // Ctrl-D at the start of a line
  EXPECT_EQ(ExitStatus(run.Wait()), 1);
  EXPECT_EQ(run.Screen(), "? \r\npty_probe: end of input\r\n");
  EXPECT_TRUE(AsOnANewTerminal(run.Mode()));
}

TEST(PtyTerminalMode, HfEditorPutsTheTerminalInKeyModeOnlyDuringTheEntry) {
  PtySession run(Probe("hf", "entry_fatal"));
  ASSERT_TRUE(run.ReadUntil("? "));
  ASSERT_TRUE(run.WaitForMode(false));
  EXPECT_EQ(run.Mode().c_lflag & ECHO, 0u);
  run.Type("5\r");
  EXPECT_EQ(ExitStatus(run.Wait()), 255);
  EXPECT_EQ(run.Screen(), "? 5\r\n\r\nError 6  at pgm-ctr:ST22\r\n");
  EXPECT_TRUE(AsOnANewTerminal(run.Mode()));
}

TEST(PtyTerminalMode, IsRestoredAfterTheHfErrorDisplayWithoutAKeyWait) {
  PtySession run(Probe("hf", "fatal"));
  EXPECT_EQ(ExitStatus(run.Wait(2000)), 255);
  EXPECT_EQ(run.Screen(), "before\r\n\r\nError 11  at pgm-ctr:CB08\r\n");
  EXPECT_TRUE(AsOnANewTerminal(run.Mode()));
}

TEST(PtyErrorDisplay, MicrowaveWaitsAMomentDropsEarlyKeysThenTakesOneKey) {
  using Clock = std::chrono::steady_clock;
  PtySession run(Probe("microwave", "fatal"));
  ASSERT_TRUE(run.ReadUntil("Hit any key to return to system"));
  const Clock::time_point shown = Clock::now();
  ASSERT_TRUE(run.WaitForMode(false, 1000));  // keys are neither echoed nor taken yet
  run.Type("x");  // typed during the moment: dropped with the rest of the keyboard buffer
  run.Pause(1200);
  EXPECT_TRUE(run.Running()) << "an early key ended the wait";
  EXPECT_FALSE(CanonicalWithEcho(run.Mode()));  // waiting for one key, not a line
  run.Type("y");
  EXPECT_EQ(ExitStatus(run.Wait(2000)), 255);
  EXPECT_GE(Clock::now() - shown, std::chrono::milliseconds(1200));
  // Neither the dropped key nor the key taken is echoed.
  EXPECT_EQ(run.Screen(),
            "before\r\n\r\nDivision by zero in module PTYPROBE at address CB08\r\n\r\n"
            "Hit any key to return to system\r\n");
  EXPECT_TRUE(AsOnANewTerminal(run.Mode()));
}

TEST(PtyErrorDisplay, MicrowaveKeyWaitTakesAKeyOnlyAfterAboutHalfASecond) {
  using Clock = std::chrono::steady_clock;
  PtySession run(Probe("microwave", "fatal"));
  ASSERT_TRUE(run.ReadUntil("Hit any key to return to system"));
  const Clock::time_point shown = Clock::now();
  ASSERT_TRUE(run.WaitForMode(false, 1000));
  // Enter is typed again and again: the first ones fall in the moment and are dropped.
  int status = -1;
  for (int i = 0; i < 30 && run.Running(); ++i) {
    run.Type("\r");
    run.Pause(50);
  }
  status = run.Wait(2000);
  const auto waited = Clock::now() - shown;
  EXPECT_EQ(ExitStatus(status), 255);
  EXPECT_GE(waited, std::chrono::milliseconds(400));
  EXPECT_LE(waited, std::chrono::milliseconds(1500));
  EXPECT_TRUE(AsOnANewTerminal(run.Mode()));
}

// The probe leads its own session here, so the stop itself may be discarded; what must hold
// either way is that the editor has the terminal in key mode again afterwards.
TEST(PtyStop, AfterAStopTheHfEditorHasTheTerminalInKeyModeAgain) {
  PtySession run(Probe("hf", "number"));
  ASSERT_TRUE(run.ReadUntil("? "));
  ASSERT_TRUE(run.WaitForMode(false));
  run.Signal(SIGTSTP);
  run.Pause(100);
  run.Signal(SIGCONT);
  EXPECT_TRUE(run.WaitForMode(false)) << "the editor did not take the terminal again";
  run.Type("7\r");
  ASSERT_TRUE(run.ReadUntil("? 7")) << run.Screen();
  run.Signal(SIGTERM);
  run.Wait();
  EXPECT_TRUE(AsOnANewTerminal(run.Mode()));
}

/// Where the program waits when the signal comes: in the HF editor, or in the microwave error
/// display's key wait; both hold the terminal in key mode.
struct Waiting {
  const char* name;     ///< test name
  const char* profile;  ///< the probe's profile
  const char* action;   ///< the probe's action
  const char* shown;    ///< what the screen shows once it waits
};

// clang-format off
const Waiting kWaits[] = {
    {"HfEditor", "hf", "number", "? "},
    {"MicrowaveKeyWait", "microwave", "fatal", "Hit any key to return to system"},
};
// clang-format on

/// Every signal whose default action ends the process.
// clang-format off
const int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
    SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM,   SIGTERM, SIGSTKFLT, SIGXCPU,
    SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,    SIGSYS,  SIGRTMIN + 1, SIGRTMAX,
};
// clang-format on

std::string SignalName(int number) {
  if (number >= SIGRTMIN)
    return number == SIGRTMAX ? "RTMAX" : "RTMIN" + std::to_string(number - SIGRTMIN);
  return sigabbrev_np(number);
}

/// Whether a sanitizer runtime takes the signal before the program (it then ends the program
/// its own way, after the program's handler has run).
bool SanitizerTakes(int number) {
#if defined(__SANITIZE_ADDRESS__)
  return number == SIGSEGV || number == SIGBUS || number == SIGFPE;
#else
  static_cast<void>(number);
  return false;
#endif
}

class PtySignal : public testing::TestWithParam<std::tuple<Waiting, int>> {};

TEST_P(PtySignal, RestoresTheTerminalThenEndsByTheSameSignal) {
  const auto& [waiting, number] = GetParam();
  PtySession run(Probe(waiting.profile, waiting.action));
  ASSERT_TRUE(run.ReadUntil(waiting.shown));
  ASSERT_TRUE(run.WaitForMode(false));
  run.Signal(number);
  const int status = run.Wait();
  ASSERT_NE(status, -1) << "the program did not end";
  if (!SanitizerTakes(number)) {
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), number);  // the signal still ends the program as it would
  }
  EXPECT_TRUE(AsOnANewTerminal(run.Mode()));
}

INSTANTIATE_TEST_SUITE_P(Signals, PtySignal,
                         testing::Combine(testing::ValuesIn(kWaits),
                                          testing::ValuesIn(kEndingSignals)),
                         [](const testing::TestParamInfo<PtySignal::ParamType>& param) {
                           return std::string(std::get<0>(param.param).name) + "_" +
                                  SignalName(std::get<1>(param.param));
                         });

// A write to a closed pipe (hfstage | head -n 3, and a key typed after head has ended).
TEST(PtySignal, ABrokenStdoutPipeRestoresTheTerminal) {
  PtySession run(Probe("hf", "number"), /*stdout_to_pipe=*/true);
  ASSERT_TRUE(run.ReadUntil("? "));
  ASSERT_TRUE(run.WaitForMode(false));
  run.ClosePipe();
  run.Type("1");  // its echo goes to the closed pipe
  const int status = run.Wait();
  ASSERT_TRUE(status != -1 && WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
  EXPECT_TRUE(AsOnANewTerminal(run.Mode()));
}

class PtyIgnoredSignal : public testing::TestWithParam<int> {};

// trap '' INT; hfstage: what the caller ignores, the program leaves ignored.
TEST_P(PtyIgnoredSignal, StaysIgnored) {
  const std::string trap =
      "trap '' " + SignalName(GetParam()) + "; exec " + PTY_PROBE + " hf number";
  PtySession run({"/bin/sh", "-c", trap});
  ASSERT_TRUE(run.ReadUntil("? "));
  ASSERT_TRUE(run.WaitForMode(false));
  run.Signal(GetParam());
  run.Pause(200);
  ASSERT_TRUE(run.Running()) << "an ignored signal ended the program";
  run.Type("7\r");
  EXPECT_EQ(ExitStatus(run.Wait()), 0);
  EXPECT_NE(run.Screen().find(" 7 \r\n"), std::string::npos) << run.Screen();
  EXPECT_TRUE(AsOnANewTerminal(run.Mode()));
}

INSTANTIATE_TEST_SUITE_P(Signals, PtyIgnoredSignal,
                         testing::Values(SIGINT, SIGHUP, SIGQUIT, SIGTERM, SIGUSR1),
                         [](const testing::TestParamInfo<int>& param) {
                           return SignalName(param.param);
                         });

/// Sends SIGTSTP to `pid` as fast as it can until `stop` is set.
void FloodWithStops(pid_t pid, const std::atomic<bool>& stop) {
  while (!stop) kill(pid, SIGTSTP);
}

// The probe leads its own session (as under tmux new, xterm -e, ssh -t, script -c): every stop
// is discarded by the system, and the handler must not call itself until the stack is gone.
TEST(PtyStop, AFloodOfStopsWhileTheEditorWaitsLeavesItWorking) {
  PtySession run(Probe("hf", "number"));
  ASSERT_TRUE(run.ReadUntil("? "));
  ASSERT_TRUE(run.WaitForMode(false));
  std::atomic<bool> stop{false};
  std::thread flood(FloodWithStops, run.Pid(), std::cref(stop));
  run.Pause(1000);
  stop = true;
  flood.join();
  ASSERT_TRUE(run.Running()) << "ended by signal " << WTERMSIG(run.Wait());
  ASSERT_TRUE(run.WaitForMode(false)) << "the editor did not take the terminal again";
  run.Type("7\r");
  EXPECT_EQ(ExitStatus(run.Wait()), 0);
  EXPECT_TRUE(AsOnANewTerminal(run.Mode()));
}

// Stops that keep coming while the program takes its last line and ends: whatever the last
// stop did, the program ends normally and leaves the terminal as it found it.
TEST(PtyStop, AFloodOfStopsAcrossTheEndLeavesTheTerminalRestored) {
  for (int round = 0; round < 20; ++round) {
    PtySession run(Probe("hf", "number"));
    ASSERT_TRUE(run.ReadUntil("? "));
    ASSERT_TRUE(run.WaitForMode(false));
    std::atomic<bool> stop{false};
    std::thread flood(FloodWithStops, run.Pid(), std::cref(stop));
    run.Type("7\r");
    const int status = run.Wait();
    stop = true;
    flood.join();
    EXPECT_EQ(ExitStatus(status), 0) << "round " << round << ", status " << status;
    EXPECT_TRUE(AsOnANewTerminal(run.Mode())) << "round " << round;
  }
}

// Ctrl-Z and fg under a job-control shell: while stopped the shell has the terminal as it was;
// on continuing the editor takes it again and shows its prompt line with the keys typed so far.
TEST(PtyStop, CtrlZThenFgGivesTheTerminalBackAndShowsTheLineAgain) {
  PtySession run(Probe("hf", "number"), /*stdout_to_pipe=*/false, /*under_a_shell=*/true);
  ASSERT_TRUE(run.ReadUntil("? "));
  ASSERT_TRUE(run.WaitForMode(false));
  run.Type("12");
  ASSERT_TRUE(run.ReadUntil("? 12"));
  run.Type("\x1a");  // Ctrl-Z
  ASSERT_TRUE(run.ReadUntil("[stopped]")) << run.Screen();
  EXPECT_TRUE(AsOnANewTerminal(run.Mode())) << "the terminal is not the shell's while stopped";
  const std::size_t stopped_at = run.Screen().find("[stopped]");
  run.Type("fg\n");
  ASSERT_TRUE(run.WaitForMode(false)) << "the editor did not take the terminal again";
  run.Pause(200);
  EXPECT_NE(run.Screen().find("? 12", stopped_at), std::string::npos)
      << "the line was not shown again:\n"
      << run.Screen();
  run.Type("3\r");
  EXPECT_EQ(ExitStatus(run.Wait()), 0);
  EXPECT_NE(run.Screen().find(" 123 \r\n"), std::string::npos) << run.Screen();
  EXPECT_TRUE(AsOnANewTerminal(run.Mode()));
}

TEST(PtySignal, CtrlCTypedAtTheHfEditorRestoresTheTerminal) {
  PtySession run(Probe("hf", "number"));
  ASSERT_TRUE(run.ReadUntil("? "));
  ASSERT_TRUE(run.WaitForMode(false));
  run.Type("3\x03");
  const int status = run.Wait();
  ASSERT_TRUE(status != -1 && WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_TRUE(AsOnANewTerminal(run.Mode()));
}

TEST(PtySignal, TheCheckSeesATerminalLeftInKeyMode) {
  // SIGKILL cannot be caught: the terminal stays in key mode, and the check must say so.
  PtySession run(Probe("hf", "number"));
  ASSERT_TRUE(run.ReadUntil("? "));
  ASSERT_TRUE(run.WaitForMode(false));
  run.Signal(SIGKILL);
  run.Wait();
  EXPECT_FALSE(CanonicalWithEcho(run.Mode()));
}

struct KeysCase {
  std::string keys;
  std::string line;
};

TEST(PtyHfEditor, AppliesItsKeysOnATerminal) {
  // clang-format off
  const KeysCase cases[] = {
      {"12\x08" "3", "13"},                    // Backspace 0x08
      {"12\x7f" "3", "13"},                    // Backspace 0x7F
      {"12\x1b[D3", "13"},                     // Left arrow
      {"\x1b[Dab", "ab"},                      // Left arrow on an empty line
      {"abc\x1b" "d", "d"},                    // Esc and a key at once
      {"ab\x1b[A\x1b[C\x1bOP", "ab"},          // other keys do nothing
      {"a\x01\x04\x80\xff\tb~ c", "ab~ c"},    // only codes 32 to 126 are taken
      {std::string(300, 'x') + "\x08", std::string(254, 'x')},  // at most 255 characters
  };
  // clang-format on
  for (const KeysCase& c : cases) {
    PtySession run(Probe("hf", "text"));
    ASSERT_TRUE(run.ReadUntil("? ") && run.WaitForMode(false));
    run.Type(c.keys + "\r");
    EXPECT_EQ(ExitStatus(run.Wait()), 0);
    EXPECT_NE(run.Screen().find("\r\n" + Wrapped("[" + c.line + "]")), std::string::npos)
        << c.line << "\n"
        << run.Screen();
    EXPECT_TRUE(AsOnANewTerminal(run.Mode()));
  }
}

TEST(PtyHfEditor, EscAloneClearsTheLineOnTheScreenToo) {
  PtySession run(Probe("hf", "text"));
  ASSERT_TRUE(run.ReadUntil("? ") && run.WaitForMode(false));
  run.Type("abc");
  ASSERT_TRUE(run.ReadUntil("? abc"));
  run.Type("\x1b");
  run.Pause(300);  // a lone Esc: nothing follows it
  run.Type("d\r");
  EXPECT_EQ(ExitStatus(run.Wait()), 0);
  EXPECT_EQ(run.Screen(), "? abc\b \b\b \b\b \bd\r\n[d]\r\n");
}

TEST(PtyHfEditor, EchoesTheKeysItTakesAndErasesOnTheScreen) {
  PtySession run(Probe("hf", "text"));
  ASSERT_TRUE(run.ReadUntil("? ") && run.WaitForMode(false));
  run.Type(std::string(256, 'x') +
           "\x01\x7f"
           "y\r");
  EXPECT_EQ(ExitStatus(run.Wait()), 0);
  EXPECT_EQ(run.Screen(), "? " + std::string(255, 'x') + "\b \by\r\n" +
                              Wrapped("[" + std::string(254, 'x') + "y]"));
}

TEST(PtyClearScreen, IsWrittenOnlyWhenStdoutIsATerminal) {
  {
    PtySession run(Probe("microwave", "clear"));
    EXPECT_EQ(ExitStatus(run.Wait()), 0);
    EXPECT_EQ(run.Screen(), "\x1b[H\x1b[2Jcleared\r\n");
  }
  {
    PtySession run(Probe("microwave", "clear"), /*stdout_to_pipe=*/true);
    EXPECT_EQ(ExitStatus(run.Wait()), 0);
    EXPECT_EQ(run.Piped(), "cleared\n");
    EXPECT_EQ(run.Screen(), "");
  }
  {
    PtySession run(Probe("hf", "clear"));  // the HF profile never clears
    EXPECT_EQ(ExitStatus(run.Wait()), 0);
    EXPECT_EQ(run.Screen(), "cleared\r\n");
  }
}

}  // namespace
