/*
 * Builds a whole random session from one seed and models what the programs make of its lines.
 * MakeSession draws from a single Dice the parameter file, a temper, a length and then the lines,
 * each from the generator of its program, which is told how many answers came before. The first
 * two answers to mwmult can reach a shell, so PauseAnswer lets through only known commands and
 * lines too short or too long to run. PauseCommandOf and the functions built on it tell which
 * lines those are, and Input and Describe turn the session into stdin bytes and a replayable
 * report.
 */
#include "tests/random_sessions/sessions.h"

#include <algorithm>

#include "console/cp866.h"
#include "tests/random_sessions/typed_text.h"
#include "tests/support/program_run.h"

using test_support::Escaped;

using kit::operator""_cp866;

namespace {

// Commands that a pause answer may hand to the shell: harmless, confined to the working
// directory, and failing in the ways a mistyped command fails.
// clang-format off
const std::vector<std::string> kFirstPauseCommands = {
    "true",
    "false",
    "exit 3",
    "exit 255",
    "no_such_command_rfstage",
    "kill -KILL $$",
    "echo from the pause",
    "if then fi (",
    "rm -f INPUTP.PAR",
    ": > INPUTP.PAR",
    "ls >/dev/null",
};
// clang-format on
// At the second pause a command may also read the next typed line itself.
const std::vector<std::string> kSecondPauseCommands = {"read line", "read line; exit 1",
                                                       "cat /dev/null"};

std::string TrimmedEnd(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

// The match is exact, so a known command with anything added, even another argument, is rejected.
// The commands that read stdin count only at the second pause, index 1.
bool IsSafeCommand(const std::string& command, std::size_t index) {
  const auto known = [&](const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), command) != list.end();
  };
  return known(kFirstPauseCommands) || (index == 1 && known(kSecondPauseCommands));
}

// The cast matters where char is signed: a Cyrillic byte would be negative, count as invisible and
// let a longer line pass as empty.
bool IsVisible(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte > 32 && byte != 127;
}

/// Whether the line holds at most one character other than blanks and control bytes, with
/// no blank before it: then at most one character is left for the shell, which runs nothing.
bool AtMostOneCharacter(const std::string& line) {
  const auto first = std::find_if(line.begin(), line.end(), IsVisible);
  if (first == line.end()) return true;
  const bool blank_before =
      std::any_of(line.begin(), first, [](char c) { return c == ' ' || c == '\t'; });
  // A leading blank counts because only trailing blanks are cut from a pause command: "x " leaves
  // one character and runs nothing, while " x" leaves two and would be run.
  return !blank_before && std::none_of(first + 1, line.end(), IsVisible);
}

// A harmless command behind more blanks than a pause command may have: it must not run, and
// the same pause is asked again.
const std::string kPastTheLimit = std::string(130, ' ') + "echo past the limit";

// Draws an answer for the pause with this index (0 or 1), then screens it; a line that fails the
// screening is replaced by an empty answer. The screening also covers AnyLine, whose text could
// otherwise be run as a command.
std::string PauseAnswer(Dice& dice, std::size_t index) {
  std::string line;
  switch (dice.Weighted({45, 10, 5, 5, 25, 5, 5})) {
    case 0: line = ""; break;
    case 1: line = dice.Pick({"x", "x ", "q\t", "1", "y\t\t", "\"", "/", " ", "\t"}); break;
    // Even 200 blanks are not refused as too long, since they are trimmed before the length is
    // judged.
    case 2: line = std::string(1 + dice.Below(200), dice.Chance(0.5) ? ' ' : '\t'); break;
    case 3:
      line = dice.Pick({"\b", "\x01\x02", "a\b\b",
                        "\x7f"
                        "b\b",
                        "\x1b[D"});
      break;
    case 4: {
      std::string command = dice.Pick(kFirstPauseCommands);
      // A command that reads a line at the first pause would swallow the answer meant for the
      // second. A later line, which is never screened for the shell, would then answer that pause.
      if (index == 1 && dice.Chance(0.3)) command = dice.Pick(kSecondPauseCommands);
      line = command + (dice.Chance(0.2) ? " \t " : "");
      break;
    }
    case 5: line = kPastTheLimit; break;
    default: line = AnyLine(dice); break;
  }
  // Whatever reaches the shell must be one of the harmless commands; this is judged on the
  // raw bytes, without trusting any model of the line editing.
  if (line == kPastTheLimit || AtMostOneCharacter(line)) return line;
  if (IsSafeCommand(TrimmedEnd(line), index)) return line;  // a command and blanks
  return "";
}

/// A careful user answers menus with their own numbers and types plausible values; a wild
/// one types anything.
enum class Temper { Careful, Wild };

// The first two answers are usually quantities of a fixed order of magnitude, so that many
// sessions get past the opening questions; otherwise, and from the third answer on, the temper
// decides.
std::string MwstageLine(Dice& dice, std::size_t index, Temper temper) {
  if (index == 0 && dice.Chance(0.65)) return Quantity(dice, 8, 10);
  if (index == 1 && dice.Chance(0.65)) return Quantity(dice, -1, 2);
  if (temper == Temper::Careful) {
    switch (dice.Weighted({80, 15, 3, 2})) {
      case 0:
        // Weighted returns a position from 0 to 17, so the answers run from 1 to 18. The weights
        // add up to 31, which gives 1 five chances in 31 and each number above 5 one.
        return std::to_string(
            1 + dice.Weighted({5, 4, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
      case 1: return Quantity(dice, -12, 10);
      case 2: return MenuAnswer(dice);
      default: return AnyLine(dice);
    }
  }
  switch (dice.Weighted({55, 20, 25})) {
    case 0: return MenuAnswer(dice);
    case 1: return Quantity(dice, -12, 10);
    default: return AnyLine(dice);
  }
}

std::string HfstageLine(Dice& dice, std::size_t index, Temper temper) {
  if (index == 0 && dice.Chance(0.65)) return Quantity(dice, 6, 8);
  if (index == 1 && dice.Chance(0.65)) return Quantity(dice, 0, 2);
  // The third answer is 90 in 30% of sessions; half of the remaining 70% get a number from 30 up
  // to 180, and the rest fall through to the general line.
  if (index == 2 && dice.Chance(0.3)) return "90";
  if (index == 2 && dice.Chance(0.5)) return Number(dice, 30 + 150 * dice.Unit());
  // Index 3 skips the special first two answers of mwstage, which have other magnitudes.
  return MwstageLine(dice, 3, temper);
}

std::string MwmultLine(Dice& dice, std::size_t index, Temper temper) {
  if (index < 2) return PauseAnswer(dice, index);
  // The last weight sets how wild the line is: 10 of 60 draws go to AnyLine for a careful user, 50
  // of 100 for a wild one.
  switch (dice.Weighted({35, 15, temper == Temper::Careful ? 10.0 : 50.0})) {
    case 0: return Quantity(dice, -2, 1);
    case 1: return Number(dice, 0.7 + 0.2 * dice.Unit());
    default: return AnyLine(dice);
  }
}

std::string TypedLine(Dice& dice, Program program, std::size_t index, Temper temper) {
  switch (program) {
    case Program::Mwstage: return MwstageLine(dice, index, temper);
    case Program::Hfstage: return HfstageLine(dice, index, temper);
    default: return MwmultLine(dice, index, temper);
  }
}

// For mwmult the upper bound is itself drawn, from 2 to 31, so short sessions are more likely than
// long ones. The others have 0 to 2, 2 to 19, 20 to 79 or 80 to 299 lines.
std::size_t SessionLength(Dice& dice, Program program) {
  if (program == Program::Mwmult)
    return static_cast<std::size_t>(dice.Between(0, 2 + static_cast<long>(dice.Below(30))));
  switch (dice.Weighted({5, 40, 40, 15})) {
    case 0: return dice.Below(3);
    case 1: return 2 + dice.Below(18);
    case 2: return 20 + dice.Below(60);
    default: return 80 + dice.Below(220);
  }
}

}  // namespace

const char* ProgramName(Program program) {
  switch (program) {
    case Program::Mwstage: return "mwstage";
    case Program::Mwmult: return "mwmult";
    default: return "hfstage";
  }
}

std::optional<Program> ProgramNamed(const std::string& name) {
  for (Program p : {Program::Mwstage, Program::Mwmult, Program::Hfstage}) {
    if (name == ProgramName(p)) return p;
  }
  return std::nullopt;
}

// 255 is no valid ending for mwmult, even though a pause command may itself exit with 255.
std::vector<int> AllowedStatuses(Program program) {
  if (program == Program::Mwmult) return {0, 1};
  return {0, 1, 255};
}

Editing EditingOf(Program program) {
  return program == Program::Hfstage ? Editing::Editor : Editing::Plain;
}

// The limit is the same for every program and line, so both parameters are ignored.
std::size_t LongestLine(Program, std::size_t) { return 255; }

std::string PauseCommandOf(const std::string& line) {
  // Editing comes before trimming, because a backspace at the end can remove characters and
  // uncover blanks that then have to go too.
  std::string command = EditedLine(line, Editing::Plain, LongestLine(Program::Mwmult, 0));
  while (!command.empty() && (command.back() == ' ' || command.back() == '\t')) command.pop_back();
  return command.size() >= 2 ? command : std::string();
}

// The length is judged after trailing blanks are cut, and exactly 128 characters still pass.
// kPastTheLimit has 130 blanks and 19 characters, 149 in all, and is refused.
bool RefusedPauseLine(const std::string& line) {
  return PauseCommandOf(line).size() > kLongestPauseCommand;
}

// A refused line is counted but does not use up a pause. With kPastTheLimit, "", "true" and "5"
// typed, the second and third lines answer the pauses and the result is 3. When the input ends
// before both pauses are answered, the result is the number of lines.
std::size_t PauseLineCount(const Session& session) {
  std::size_t count = 0;
  for (std::size_t pauses = 0; pauses < 2 && count < session.lines.size(); ++count) {
    if (!RefusedPauseLine(session.lines[count])) ++pauses;
  }
  return count;
}

// The markers are CP866 bytes, so they have to be looked for in a screen converted by
// ScreenAsCp866; in a UTF-8 build the raw output does not contain the Cyrillic ones.
std::vector<Milestone> Milestones(Program program) {
  switch (program) {
    case Program::Mwstage:
      return {{"review", std::string("ПРОВЕРЬТЕ ВВЕДЕННЫЕ ДАННЫЕ"_cp866)},
              {"search table", std::string("РЕЗУЛЬТАТЫ ПОИСКА ТРАНЗИСТОРА"_cp866)},
              {"energy report", std::string("ЭНЕРГЕТИЧЕСКИЕ ПАРАМЕТРЫ"_cp866)},
              {"whole report", std::string("******** РАСЧЕТ ОКОНЧЕН ********"_cp866)}};
    case Program::Hfstage:
      return {{"review", std::string("ПРОВЕРЬТЕ ВВЕДЕННЫЕ ДАННЫЕ"_cp866)},
              {"search result", std::string("РЕЗУЛЬТАТЫ ПОИСКА ТРАНЗИСТОРА"_cp866)},
              {"energy report", std::string("ЭНЕРГЕТИЧЕСКИЕ ПАРАМЕТРЫ"_cp866)},
              {"collector circuit", std::string("ЦЕПЬ КОЛЛЕКТОРА"_cp866)}};
    default:
      return {{"echo", std::string("ПРОВЕРЬТЕ ПРАВИЛЬНОСТЬ ВВОДА:"_cp866)},
              {"amplitude dialogue", std::string("ЗАДАЙТЕ МЕНЬШУЮ АМПЛИТУДУ"_cp866)},
              {"stop", "Stop - Program terminated."},
              {"report", " XN="}};
  }
}

// With no lines the input is empty, whatever last_line_ended says.
std::string Session::Input() const {
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bytes += lines[i];
    if (i + 1 < lines.size() || last_line_ended) bytes += '\n';
  }
  return bytes;
}

// All randomness comes from one Dice in a fixed order. Adding, removing or moving a draw, here or
// in a generator, changes the session that an already reported seed replays.
Session MakeSession(Program program, std::uint64_t seed) {
  Dice dice(seed);
  Session session;
  session.program = program;
  session.seed = seed;
  if (program == Program::Mwmult) session.file = RandomParameterFile(dice);
  const Temper temper = dice.Chance(0.5) ? Temper::Careful : Temper::Wild;
  const std::size_t count = SessionLength(dice, program);
  // A pause line refused as too long is followed by another answer to the same pause.
  for (std::size_t i = 0, answer = 0; i < count; ++i) {
    // The generator gets the number of accepted answers, not the line number: after a refused line
    // the same pause is asked again, and its next answer must still be screened as a pause answer.
    std::string line = TypedLine(dice, program, answer, temper);
    if (!(program == Program::Mwmult && RefusedPauseLine(line))) ++answer;
    if (dice.Chance(0.05)) line += '\r';  // a CR LF line end
    session.lines.push_back(line);
  }
  // About one session in eight ends its input in the middle of a line.
  session.last_line_ended = !dice.Chance(0.12);
  return session;
}

std::string Describe(const Session& s) {
  std::string text = std::string(ProgramName(s.program)) + " session, seed " +
                     std::to_string(s.seed) + "\n  replay: random_sessions --program " +
                     ProgramName(s.program) + " --replay " + std::to_string(s.seed) + "\n";
  if (s.file) {
    // Indexed by the number of the enumerator, so the order must follow that of FileKind.
    const char* kinds[] = {"file", "nothing", "a directory"};
    text += "  " + s.file->name + ": " + kinds[static_cast<int>(s.file->kind)];
    if (s.file->kind == FileKind::Regular) text += " \"" + Escaped(s.file->contents) + "\"";
    text += "\n";
  }
  for (std::size_t i = 0; i < s.lines.size(); ++i) {
    // The same rule as in Input: only the last line can lack its line end.
    const bool ended = i + 1 < s.lines.size() || s.last_line_ended;
    text += "  typed " + std::to_string(i + 1) + ": \"" + Escaped(s.lines[i]) + "\"" +
            (ended ? "" : " (no line end: input ends here)") + "\n";
  }
  if (s.lines.empty()) text += "  nothing typed\n";
  return text;
}
