/*
 * Checks a proposed record name against a series of rules and gives back the reason for the first
 * one it breaks, or nothing. NameFault tests the text itself first, then looks for the exact name
 * among the reserved and earlier ones, then tries it as a whole number. HiddenRecord comes last
 * and compares folded spellings, so it sees only names that passed the other rules. No state is
 * kept between calls: the caller supplies the names already in use and must add each accepted one
 * itself.
 */
#include "rfstage/part_names.h"

#include <cstdio>
#include <limits>

#include "console/cp866.h"
#include "rfstage/number_text.h"
#include "rfstage/transistor_choice.h"

namespace rfstage {

namespace {

// The first characters a spreadsheet takes for the start of a formula.
constexpr std::string_view kFormulaStarts = "=+-@";

bool IsControl(long code) { return code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F); }

// The first control character of the name, or -1 when it has none.
long FirstControl(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const long code = kit::DecodeUtf8(utf8, &at);
    // A negative code from the decoder is passed over here, so it cannot be mistaken for a control
    // character.
    if (code >= 0 && IsControl(code)) return code;
  }
  return -1;
}

std::string Hex(unsigned value, const char* format) {
  // Room for the longest result of "U+%04X": two characters, eight hex digits of a 32-bit value
  // and the terminator.
  char text[16];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// A catalogue record or an earlier record that --transistor would no longer reach by some
// spelling of its name, once case and look-alike letters are folded as it folds them.
std::optional<std::string> HiddenRecord(std::string_view name,
                                        std::span<const std::string> reserved,
                                        std::span<const std::string> earlier) {
  const std::string folded = FoldName(name);
  auto taken = [&](const std::string& by) {
    return "the name " + Quoted(name) + " is taken by " + Quoted(by) +
           " once --transistor folds case and look-alike letters";
  };
  for (const std::string& other : reserved) {
    // A reserved name blocks both its whole spelling and its type designation; an earlier record,
    // below, blocks only its whole name.
    if (FoldName(other) == folded || FoldName(TypeDesignation(other)) == folded) {
      return taken(other);
    }
  }
  for (const std::string& other : earlier) {
    if (FoldName(other) == folded) return taken(other);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> NameFault(std::string_view name, std::span<const std::string> reserved,
                                     std::span<const std::string> earlier) {
  if (name.empty()) return "the name must be a text that is not empty";
  const std::string the = "the name " + Quoted(name);
  if (const long code = FirstControl(name); code >= 0) {
    return the + " holds a control character (" + Hex(static_cast<unsigned>(code), "U+%04X") + ")";
  }
  if (name.front() == ' ' || name.back() == ' ') {
    return the + " begins or ends with a blank, which --transistor drops";
  }
  if (name.find(',') != std::string_view::npos) {
    return the + " holds a comma, which --transistor takes as a list separator";
  }
  // front() is valid here because an empty name has already returned.
  if (kFormulaStarts.find(name.front()) != std::string_view::npos) {
    return the + " begins with \"" + name.front() + "\", which a spreadsheet takes for a formula";
  }
  for (std::span<const std::string> names : {reserved, earlier}) {
    for (const std::string& taken : names) {
      if (taken == name) return the + " is taken by the catalogue or by another record";
    }
  }
  // The full range of long long is allowed, so the size of a number does not excuse it: "7" and
  // "007" are both refused, while "2T934" is not, since letters follow its first digit.
  if (ParseWhole(name, std::numeric_limits<long long>::min(),
                 std::numeric_limits<long long>::max())) {
    return the + " is a number, which --transistor takes as a catalogue number";
  }
  return HiddenRecord(name, reserved, earlier);
}

}  // namespace rfstage
