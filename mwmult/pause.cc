#include "mwmult/pause.h"

#include <optional>
#include <string>

#include "console/console.h"
#include "mwmult/run_state.h"

using namespace kit;

void ShowLine(std::string_view text) {
  if (Run().after_pause) PrintText("", Ending::EndLine);
  Run().after_pause = false;
  PrintText(text, Ending::EndLine);
}

std::string_view PauseCommand(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line.size() >= 2 ? line : std::string_view();
}

void Pause() {
  if (CursorColumn() != 0) PrintText("", Ending::EndLine);
  ShowLine("Pause - Please enter a blank line (to continue) or a DOS command.");
  const std::optional<std::string> line = ReadLine(kLongestPauseLine);
  if (!line) PrintText("", Ending::EndLine);
  const std::string typed = line.value_or("");
  const std::string_view command = PauseCommand(typed);
  if (!command.empty()) RunShellCommand(std::string(command));
  Run().after_pause = true;
}
