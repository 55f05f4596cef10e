#include "mwmult/pause.h"

#include <optional>
#include <string>

#include "console/console.h"
#include "mwmult/run_state.h"

using kit::CursorColumn;
using kit::Ending;
using kit::PrintText;
using kit::ReadTypedLine;
using kit::TypedLine;
using kit::ReportError;
using kit::RunShellCommand;
using kit::TypedLineCharacters;

namespace mwmult {

namespace {

constexpr std::string_view kPauseText =
    "Pause - Please enter a blank line (to continue) or a DOS command.";

}  // namespace

void ShowLine(std::string_view text) {
  if (Run().after_pause) PrintText("", Ending::EndLine);
  Run().after_pause = false;
  PrintText(text, Ending::EndLine);
}

std::string_view PauseCommand(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return TypedLineCharacters(line) >= 2 ? line : std::string_view();
}

void Pause() {
  if (CursorColumn() != 0) PrintText("", Ending::EndLine);
  for (;;) {
    ShowLine(kPauseText);
    // The line reaches the shell as typed, in the terminal's encoding: a character converted
    // or a command cut short would be a different command.
    const std::optional<TypedLine> line = ReadTypedLine();
    if (!line) PrintText("", Ending::EndLine);
    const std::string typed = line ? line->bytes : std::string();
    const std::string_view command = PauseCommand(typed);
    // A line longer than the keyboard keeps is refused whole: its start alone is another
    // command ("rm -rf keep/" of "rm -rf keep/<blanks>old_run").
    const bool cut = line && line->cut;
    if (cut || TypedLineCharacters(command) > kLongestPauseLine) {
      ReportError("the command is longer than " + std::to_string(kLongestPauseLine) +
                  " characters and was not run");
      continue;
    }
    if (!command.empty()) RunShellCommand(std::string(command));
    break;
  }
  Run().after_pause = true;
}

}  // namespace mwmult
