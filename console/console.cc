#include "console/console.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/encoding.h"
#include "console/entry.h"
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

void Finish(Ending ending) {
  if (ending == Ending::Zone) ScreenZoneAdvance();
  if (ending == Ending::EndLine) ScreenLineEnd();
}

void WriteStderr(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

/// Reads an entry's line after its "? "; end of input ends the program.
std::string EntryLine() {
  PrintText("? ", Ending::Stay);
  const LineEditing editing = HighFrequency() ? LineEditing::Editor : LineEditing::Plain;
  std::optional<std::string> line = KeyboardReadLine(kLongestEntry, editing);
  if (!line) {
    if (ScreenColumn() != 0) ScreenLineEnd();
    ScreenFlush();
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
  SaveTerminalMode();
  ClearFaults();
}

void EndProgram(ExitStatus status) {
  ScreenFlush();
  RestoreTerminalMode();
  std::exit(static_cast<int>(status));
}

void ClearScreen() {
  if (HighFrequency()) return;
  if (StdoutIsTerminal()) ScreenWriteRaw("\x1b[H\x1b[2J");
  ScreenSetColumn(0);
}

void PrintText(std::string_view text, Ending ending) {
  ScreenMakeRoom(text.size());
  ScreenWrite(text);
  Finish(ending);
}

void PrintNumber(float x, Ending ending) {
  PrintText(HighFrequency() ? HighFrequencyDisplay(x) : MicrowaveDisplay(x), ending);
}

void PrintPicture(std::string_view picture, std::initializer_list<float> numbers) {
  PrintText(PictureDisplay(picture, numbers), Ending::Stay);
}

float InputNumber() {
  for (;;) {
    const std::string line = EntryLine();
    const NumberEntry entry = HighFrequency() ? ReadHighFrequencyNumber(line) : ReadMicrowaveNumber(line);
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
  return KeyboardReadLine(max_chars, LineEditing::Plain);
}

int RunShellCommand(const std::string& command) {
  ScreenFlush();
  RestoreTerminalMode();
  char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                        const_cast<char*>(command.c_str()), nullptr};
  pid_t child = 0;
  const int refused = posix_spawn(&child, "/bin/sh", nullptr, nullptr, argv, environ);
  if (refused != 0) {
    ReportError(std::string("the command was not run: cannot start /bin/sh: ") + std::strerror(refused));
    return -1;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ReportError(std::string_view message) {
  ScreenFlush();  // what the screen showed before the report comes first on a terminal too
  // A message may quote bytes of a file or of typed input: control bytes are written as
  // \xNN so that none of them can reach the terminal (an ESC sequence, a NUL, a second line).
  std::string line = std::string(g_identity.name) + ": ";
  for (char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      line += "\\x";
      line += "0123456789ABCDEF"[byte >> 4];
      line += "0123456789ABCDEF"[byte & 0x0F];
    } else {
      line += c;
    }
  }
  WriteStderr(ToTerminal(line + "\n"));
}

void Fatal(std::string_view message) {
  ReportError(message);
  RestoreTerminalMode();
  _exit(static_cast<int>(ExitStatus::Failure));
}

}  // namespace kit
