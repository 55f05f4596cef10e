#include "console/console.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "console/display_memo.h"
#include "console/encoding.h"
#include "console/entry.h"
#include "console/error_report.h"
#include "console/formula.h"
#include "console/keyboard.h"
#include "console/number_display.h"
#include "console/screen.h"
#include "console/terminal.h"

extern char** environ;

namespace kit {

namespace {

ProgramIdentity g_identity{"console", "CONSOLE", Profile::Microwave};

// Longest line an entry keeps.
constexpr std::size_t kLongestEntry = 255;

bool HighFrequency() { return g_identity.profile == Profile::HighFrequency; }

/// Ends the program with a report when the input ended by a read error, not by its end.
void EndOfInputOrError() {
  const int error = KeyboardReadError();
  if (error == 0) return;
  ReportError(std::string("cannot read standard input: ") + std::strerror(error));
  EndProgram(ExitStatus::Failure);
}

/// Reads an entry's line after its "? "; end of input ends the program.
std::string EntryLine() {
  PrintText("? ", Ending::Stay);
  const LineEditing editing = HighFrequency() ? LineEditing::Editor : LineEditing::Plain;
  std::optional<std::string> line = KeyboardReadLine(kLongestEntry, editing);
  if (!line) {
    if (ScreenColumn() != 0) ScreenLineEnd();
    ScreenFlush();
    EndOfInputOrError();
    ReportError("end of input");
    EndProgram(ExitStatus::Failure);
  }
  return *line;
}

/// The refusal of a typed line: an empty line, the reason, "Redo from start".
void Refuse(bool overflow) {
  ScreenLineEnd();
  if (overflow) PrintText("Overflow", Ending::EndLine);
  PrintText("Redo from start", Ending::EndLine);
}

}  // namespace

void StartConsole(const ProgramIdentity& identity) {
  g_identity = identity;
  SetReportedName(identity.name);
  SaveTerminalMode();
  ClearFaults();
}

void EndProgram(ExitStatus status) {
  ScreenFlush();
  RestoreTerminalForGood();
  KeyboardGiveBackUnread();
  std::exit(static_cast<int>(status));
}

void ClearScreen() {
  if (HighFrequency()) return;
  if (StdoutIsTerminal()) ScreenWriteRaw("\x1b[H\x1b[2J");
  ScreenSetColumn(0);
}

namespace {

ScreenAfter After(Ending ending) {
  return ending == Ending::Zone      ? ScreenAfter::Zone
         : ending == Ending::EndLine ? ScreenAfter::LineEnd
                                     : ScreenAfter::Nothing;
}

/// The profile's number display of x, from the displays shown lately when it is one of them.
std::string_view NumberDisplay(float x) {
  static DisplayMemo high_frequency;
  static DisplayMemo microwave;
  return HighFrequency() ? high_frequency.Of(x, HighFrequencyDisplay)
                         : microwave.Of(x, MicrowaveDisplay);
}

}  // namespace

void PrintText(std::string_view text, Ending ending) { ScreenPrint(text, After(ending)); }

void PrintNumber(float x, Ending ending) { ScreenPrint(NumberDisplay(x), After(ending)); }

void PrintLabelled(std::string_view label, float value, Ending ending) {
  ScreenPrintPair(label, NumberDisplay(value), After(ending));
}

void PrintPicture(std::string_view picture, std::initializer_list<float> numbers) {
  static std::string text;  // kept: its room is reused by the next picture
  text.clear();
  AppendPictureDisplay(picture, numbers, text);
  PrintText(text, Ending::Stay);
}

float InputNumber() {
  for (;;) {
    const std::string line = EntryLine();
    const NumberEntry entry =
        HighFrequency() ? ReadHighFrequencyNumber(line) : ReadMicrowaveNumber(line);
    ClearFaults();
    if (entry.verdict == NumberVerdict::Accepted) return entry.value;
    Refuse(entry.verdict == NumberVerdict::Overflow);
  }
}

std::string InputText() {
  for (;;) {
    const std::string line = EntryLine();
    TextEntry entry = HighFrequency() ? ReadHighFrequencyText(line) : ReadMicrowaveText(line);
    if (entry.accepted) return entry.text;
    Refuse(false);
  }
}

void RunTimeError(ErrorNumber number, std::string_view place) {
  ScreenLineEnd();
  if (HighFrequency()) {
    PrintText("Error", Ending::Stay);
    PrintNumber(static_cast<float>(static_cast<int>(number)), Ending::Stay);
    PrintText(" at pgm-ctr:" + std::string(place), Ending::EndLine);
    EndProgram(ExitStatus::FatalDisplay);
  }
  PrintText(std::string(ErrorText(number)) + " in module " + std::string(g_identity.module) +
                " at address " + std::string(place),
            Ending::EndLine);
  ScreenLineEnd();
  PrintText("Hit any key to return to system", Ending::Stay);
  ScreenFlush();
  WaitForKeyPress();
  ScreenLineEnd();
  EndProgram(ExitStatus::FatalDisplay);
}

int CursorColumn() { return ScreenColumn(); }

std::optional<std::string> ReadLine(std::size_t max_chars) {
  // The lines read here may be followed by a command that reads the rest of stdin.
  KeyboardReadExactly();
  std::optional<std::string> line = KeyboardReadLine(max_chars, LineEditing::Plain);
  if (!line) EndOfInputOrError();
  return line;
}

std::optional<TypedLine> ReadTypedLine() {
  KeyboardReadExactly();
  bool cut = false;
  std::optional<std::string> line = KeyboardReadTypedLine(&cut);
  if (!line) {
    EndOfInputOrError();
    return std::nullopt;
  }
  return TypedLine{std::move(*line), cut};
}

std::size_t TypedLineCharacters(std::string_view typed) { return TypedCharacters(typed); }

int RunShellCommand(const std::string& command) {
  ScreenFlush();
  RestoreTerminalMode();
  KeyboardGiveBackUnread();  // the command reads stdin from the end of the typed line on
  // As system(3): SIGINT and SIGQUIT (Ctrl-C, Ctrl-\) end the command, not the program, which
  // goes on when the command has finished; the command gets them with the actions the
  // program had for them at start, SIGCHLD is held back meanwhile.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction interrupt_before {
  }, quit_before{};
  sigaction(SIGINT, &ignore, &interrupt_before);
  sigaction(SIGQUIT, &ignore, &quit_before);
  sigset_t child_signal, mask_before;
  sigemptyset(&child_signal);
  sigaddset(&child_signal, SIGCHLD);
  sigprocmask(SIG_BLOCK, &child_signal, &mask_before);
  sigset_t to_default;
  sigemptyset(&to_default);
  if (interrupt_before.sa_handler != SIG_IGN) sigaddset(&to_default, SIGINT);
  if (quit_before.sa_handler != SIG_IGN) sigaddset(&to_default, SIGQUIT);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigdefault(&attributes, &to_default);
  posix_spawnattr_setsigmask(&attributes, &mask_before);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                        const_cast<char*>(command.c_str()), nullptr};
  pid_t child = 0;
  const int refused = posix_spawn(&child, "/bin/sh", nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  int status = 0;
  if (refused == 0) {
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &interrupt_before, nullptr);
  sigaction(SIGQUIT, &quit_before, nullptr);
  sigprocmask(SIG_SETMASK, &mask_before, nullptr);
  if (refused != 0) {
    ReportError(std::string("the command was not run: cannot start /bin/sh: ") +
                std::strerror(refused));
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ReportError(std::string_view message) {
  ScreenFlush();  // what the screen showed before the report comes first on a terminal too
  WriteErrorLine(message, MessageBytes::Cp866);
}

void ReportErrorVerbatim(std::string_view message) {
  ScreenFlush();
  WriteErrorLine(message, MessageBytes::AsTheyAre);
}

void Fatal(std::string_view message) {
  ScreenFlush();
  ExitOnSystemFault(message);
}

}  // namespace kit
