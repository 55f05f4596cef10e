/*
 * Asks for another amplitude IN until Complete returns a status other than SmallerAmplitude.
 * AmplitudeDialogue runs the loop, ReadAmplitude turns keyboard lines into a number or no change,
 * and ReadAmplitudeEntry classifies one line without doing any input itself. Each round passes the
 * same first mode to Complete, so just the typed value carries over.
 */
#include "mwmult/amplitude_dialogue.h"

#include <optional>

#include "console/console.h"
#include "mwmult/errors.h"
#include "mwmult/number_fields.h"
#include "mwmult/pause.h"
#include "mwmult/real_syntax.h"

using kit::ReadLine;

namespace mwmult {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool EndsNumber(char c) { return IsBlank(c) || c == ',' || c == '/'; }

/// Reads lines until one holds something: its number, or nothing when IN stays as it is.
std::optional<float> ReadAmplitude() {
  for (;;) {
    const std::optional<std::string> line = ReadLine(kLongestAmplitudeLine);
    if (!line) DialogueInputError("the input ended before a new amplitude IN was typed");
    const AmplitudeEntry entry = ReadAmplitudeEntry(*line);
    switch (entry.kind) {
      // Here continue acts on the for loop, not the switch, so the next line is read.
      case AmplitudeLine::Blank: continue;
      case AmplitudeLine::Unchanged: return std::nullopt;
      case AmplitudeLine::Number: return entry.value;
      // Neither error case has a break: they rely on DialogueInputError ending the program.
      case AmplitudeLine::NotANumber: DialogueInputError("\"" + entry.text + "\" is not a number");
      case AmplitudeLine::OutOfRange:
        DialogueInputError("\"" + entry.text + "\" is outside the single-precision range");
    }
  }
}

}  // namespace

AmplitudeEntry ReadAmplitudeEntry(std::string_view line) {
  AmplitudeEntry entry;
  std::size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (at == line.size()) return entry;
  std::size_t end = at;
  while (end < line.size() && !EndsNumber(line[end])) ++end;
  entry.text = std::string(line.substr(at, end - at));
  // Blanks are already skipped, so an empty text means a comma or slash came first; in ",5" the 5
  // is ignored.
  if (entry.text.empty()) {
    entry.kind = AmplitudeLine::Unchanged;
    return entry;
  }
  switch (ParseReal(entry.text, &entry.value)) {
    case ValueVerdict::Valid: entry.kind = AmplitudeLine::Number; break;
    case ValueVerdict::NotANumber: entry.kind = AmplitudeLine::NotANumber; break;
    case ValueVerdict::OutOfRange: entry.kind = AmplitudeLine::OutOfRange; break;
  }
  return entry;
}

Outcome AmplitudeDialogue(const ParameterSet& parameters, const ModeResults& first) {
  std::optional<float> typed;  // none: the IN of step 6
  for (;;) {
    const Outcome outcome = Complete(parameters, first, typed);
    if (outcome.status != Status::SmallerAmplitude) return outcome;
    ShowLine("IN=" + DialogueField(outcome.mode.IN) + std::string(StopText(outcome.status)));
    // An unchanged entry leaves typed alone, so an IN typed earlier is kept rather than reset to
    // the one of step 6.
    if (const std::optional<float> entered = ReadAmplitude()) typed = entered;
  }
}

}  // namespace mwmult
