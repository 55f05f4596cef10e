/*
 * Builds the kind, name and bytes of a parameter file from draws on the Dice passed in.
 * RandomParameterFile chooses the sort of file, and for most of them Group writes the text by
 * walking one transistor's entries and joining a spelled name, an equals sign, a value and a
 * separator. One oddity, drawn once per group, sets how often each of these pieces goes wrong.
 * Damage, re-encoding and line-end changes work on the finished bytes, so they can hit any part of
 * the text.
 */
#include "tests/random_sessions/parameter_files.h"

#include <cctype>
#include <utility>
#include <vector>

#include "console/text.h"
#include "tests/random_sessions/typed_text.h"

namespace {

/// One parameter with its value in a typical transistor.
struct Typical {
  const char* name;
  // A double even for N; its 2 or 3 comes back exactly when Group casts it to int.
  double value;
};

// Three transistors: one that reaches the report, one whose load asks for a smaller
// amplitude (RK = 0.5), one at the third harmonic. N is kept apart: it is an integer.
// clang-format off
const std::vector<std::vector<Typical>> kTransistors = {
    {{"PN", 5},
     {"U0", 28},
     {"FV", 2E9},
     {"N", 2},
     {"Q", 90},
     {"H", 30},
     {"U", 0.7},
     {"SG", 1.5},
     {"FG", 3E9},
     {"C1", 10E-12},
     {"C2", 100E-12},
     {"RB", 1},
     {"RA", 0.3},
     {"RK", 2},
     {"L1", 1E-9},
     {"L2", 1E-9},
     {"L3", 0.5E-9},
     {"IR", 3},
     {"T", 60}},
    {{"PN", 5},
     {"U0", 28},
     {"FV", 2E9},
     {"N", 2},
     {"Q", 90},
     {"H", 30},
     {"U", 0.7},
     {"SG", 1.5},
     {"FG", 3E9},
     {"C1", 10E-12},
     {"C2", 100E-12},
     {"RB", 1},
     {"RA", 0.3},
     {"RK", 0.5},
     {"L1", 1E-9},
     {"L2", 1E-9},
     {"L3", 0.5E-9},
     {"IR", 10},
     {"T", 60}},
    {{"PN", 2},
     {"U0", 24},
     {"FV", 3E9},
     {"N", 3},
     {"Q", 60},
     {"H", 40},
     {"U", 0.6},
     {"SG", 1},
     {"FG", 4E9},
     {"C1", 5E-12},
     {"C2", 50E-12},
     {"RB", 2},
     {"RA", 0.5},
     {"RK", 1},
     {"L1", 2E-9},
     {"L2", 1E-9},
     {"L3", 0.3E-9},
     {"IR", 5},
     {"T", 40}},
};
// clang-format on

std::string WholeValue(Dice& dice, int typical, double oddity) {
  if (!dice.Chance(oddity)) return std::to_string(typical);
  // Covers both ends of a 32-bit int: 2147483647 still fits, while 2147483648 and -2147483649 are
  // one past the range.
  return dice.Pick({"1", "2", "3", "0", "4", "-1", "+2", "02", "-0", "2147483647", "2147483648",
                    "-2147483649", "2.0", "2E0", "99999999999", "x", "3 "});
}

// Lowers the whole name or leaves it alone: "RK" becomes "rk", never "Rk".
std::string NameSpelling(Dice& dice, std::string name) {
  if (dice.Chance(0.2)) {
    name = kit::AsciiLowered(name);
  }
  return name;
}

std::string Separator(Dice& dice, double oddity) {
  // Divided because a group asks up to 19 times: oddity 0.2 gives 0.04 for each separator.
  if (dice.Chance(oddity / 5)) return dice.Pick({" , ", ",,", ""});  // input errors
  // Repeated entries raise the share of the common spellings.
  return dice.Pick({" ", " ", " ", ", ", ", ", "\n ", ",\n", "\t", "  \n\n  ", ",\t"});
}

std::string Equals(Dice& dice, double oddity) {
  if (dice.Chance(oddity / 5)) return dice.Pick({"(1)=", "==", "", ":"});  // input errors
  return dice.Chance(0.9) ? "=" : dice.Pick({" = ", "\n=\n", "\t=", "= "});
}

std::string GroupName(Dice& dice, double oddity) {
  // Near misses: one letter short, one letter too many, no ampersand, another name.
  if (dice.Chance(oddity)) return dice.Pick({"&PARAMETER", "&PARAMETERSX", "PARAMETERS", "&END"});
  return dice.Pick({"&PARAMETERS", "&PARAMETERS", "&PARAMETERS", "&parameters", "& PARAMETERS",
                    "&Parameters", "&\nPARAMETERS"});
}

std::string Heading(Dice& dice) {
  // The weights are relative and sum to 14.3, so the stray "&" of the last case comes in about 2%
  // of headings.
  switch (dice.Weighted({6, 6, 2, 0.3})) {
    case 0: return "";
    case 1: return Letters(dice, dice.Below(60)) + "\n";
    case 2: return "&OTHER A=1, B=2 /\n";
    default: return "Stage " + std::to_string(dice.Below(9)) + "&\n";
  }
}

std::string Ending(Dice& dice, double oddity) {
  if (dice.Chance(oddity)) return dice.Pick({"\n&END\n", "\n", ""});  // no "/": input errors
  // The default takes both 2 and 3, giving the plain ending half of the draws.
  switch (dice.Below(4)) {
    case 0: return "/";
    case 1: return " /" + Letters(dice, dice.Below(200));
    default: return " /\n";
  }
}

std::string Group(Dice& dice) {
  // A copy, so that the shuffle and later draws leave the shared table in its order.
  std::vector<Typical> entries = kTransistors[dice.Below(kTransistors.size())];
  if (dice.Chance(0.2)) {
    // Shuffles from the back: with 19 entries, index 18 is first swapped with one of 0 to 18,
    // possibly itself.
    for (std::size_t i = entries.size(); i > 1; --i)
      std::swap(entries[i - 1], entries[dice.Below(i)]);
  }
  // Most files have few odd values, so that many runs get past the file.
  const double oddity = dice.Pick(std::vector<double>{0, 0, 0.02, 0.05, 0.2});
  std::string text = Heading(dice) + GroupName(dice, oddity) + (dice.Chance(0.8) ? " " : "\n");
  for (const Typical& entry : entries) {
    if (dice.Chance(oddity / 2)) continue;  // a value not given stays zero
    const bool whole = std::string(entry.name) == "N";
    const std::string value = whole ? WholeValue(dice, static_cast<int>(entry.value), oddity)
                                    : RealValue(dice, entry.value, oddity);
    text += NameSpelling(dice, entry.name) + Equals(dice, oddity) + value + Separator(dice, oddity);
    // The 1 + keeps the unknown name from being empty.
    if (dice.Chance(oddity / 10)) text += Letters(dice, 1 + dice.Below(5)) + "=1 ";  // unknown name
  }
  return text + Ending(dice, oddity);
}

std::string Mutated(Dice& dice, std::string text) {
  const std::size_t mutations = 1 + dice.Below(3);
  // The empty check matters because a cut at position 0 leaves no byte to pick for the next
  // mutation.
  for (std::size_t i = 0; i < mutations && !text.empty(); ++i) {
    const std::size_t at = dice.Below(text.size());
    switch (dice.Below(4)) {
      // A count reaching past the end is fine: erase stops at the last byte.
      case 0: text.erase(at, 1 + dice.Below(8)); break;
      case 1: text.insert(at, 1, static_cast<char>(dice.Below(256))); break;
      case 2: text[at] = static_cast<char>(dice.Below(256)); break;
      default: text.resize(at); break;
    }
  }
  return text;
}

std::string Noise(Dice& dice) {
  std::string bytes(dice.Below(3000), '\0');
  for (char& byte : bytes) byte = static_cast<char>(dice.Below(256));
  // The + 1 allows insertion after the last byte and keeps the range nonempty when there are no
  // bytes.
  if (dice.Chance(0.5)) bytes.insert(dice.Below(bytes.size() + 1), "&PARAMETERS ");
  return bytes;
}

// Puts the little-endian byte order mark first and a zero after each byte, so 'P' becomes 50 00.
// The braces build a two-byte string; parentheses would take c as a repeat count.
std::string Utf16(const std::string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char c : text) bytes += std::string{c, '\0'};
  return bytes;
}

std::string WithCrLf(const std::string& text) {
  std::string converted;
  for (const char c : text) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return converted;
}

}  // namespace

std::string RealValue(Dice& dice, double typical, double oddity) {
  if (!dice.Chance(oddity)) return Number(dice, typical, 2);
  // Index 1, with weight 5 of 20, has no case of its own and falls to the default: a quarter of
  // the odd values are malformed.
  switch (dice.Weighted({8, 5, 2, 2, 3})) {
    // Scales the typical value: a Unit of 0.5 gives 1.6 times it.
    case 0: return Number(dice, typical * (0.1 + 3 * dice.Unit()));
    case 2: return EdgeNumber(dice);
    case 3: return AnyFloat(dice);
    case 4: return ExtremeNumber(dice);
    default: return Malformed(dice);
  }
}

ParameterFile RandomParameterFile(Dice& dice) {
  ParameterFile file;
  // The weights sum to 100 and read as percentages.
  switch (dice.Weighted({86, 4, 2, 2, 3, 2, 1})) {
    case 0: file.contents = Group(dice); break;
    case 1: file.kind = FileKind::Missing; break;
    case 2: file.kind = FileKind::Directory; break;
    case 3: file.contents = ""; break;
    case 4: file.contents = Noise(dice); break;
    case 5: file.contents = Mutated(dice, Group(dice)); break;
    default: file.contents = Utf16(Group(dice)); break;
  }
  // Comes on top of the choice above, so a mutated group may be mutated again; empty contents stay
  // empty.
  if (dice.Chance(0.08)) file.contents = Mutated(dice, file.contents);
  if (dice.Chance(0.08)) file.contents = WithCrLf(file.contents);
  // Applies to a directory as well as to a regular file.
  if (dice.Chance(0.05)) file.name = dice.Pick({"inputp.par", "Inputp.Par", "INPUTP.par"});
  return file;
}
