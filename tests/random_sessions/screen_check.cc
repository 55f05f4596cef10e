#include "tests/random_sessions/screen_check.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "console/cp866.h"
#include "console/encoding.h"
#include "console/text.h"

using test_support::Escaped;
using test_support::RunResult;

using kit::AsciiLowered;
using kit::Cp866ToUtf8;
using kit::DecodeUtf8;
using kit::FromTerminal;
using kit::Split;
using kit::TerminalIsUtf8;
using kit::Utf8ToCp866;
using kit::operator""_cp866;

namespace {

constexpr std::size_t kScreenWidth = 80;
constexpr std::size_t kMostProblems = 12;

/// Collects the problems of one run, up to a limit.
class Problems {
 public:
  void Add(std::string problem) {
    if (list_.size() < kMostProblems) list_.push_back(std::move(problem));
  }
  std::vector<std::string> Take() { return std::move(list_); }

 private:
  std::vector<std::string> list_;
};

/// CP866 text shown in UTF-8, control bytes escaped.
std::string Readable(const std::string& cp866) {
  std::string text;
  for (const char c : cp866) {
    const auto byte = static_cast<unsigned char>(c);
    text += byte < 32 || byte == 127 ? Escaped(std::string(1, c)) : Cp866ToUtf8(std::string(1, c));
  }
  return text;
}

// The lines of a text; a line end closes a line, so a final one adds no empty line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string_view> parts = Split(text, '\n');
  if (parts.back().empty()) parts.pop_back();
  return {parts.begin(), parts.end()};
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool StartsWith(const std::string& text, std::string_view head) {
  return text.compare(0, head.size(), head) == 0;
}

std::vector<std::string> Echoes(const Session& s) {
  std::vector<std::string> echoes;
  for (std::size_t i = 0; i < s.lines.size(); ++i) {
    echoes.push_back(EditedLine(s.lines[i], EditingOf(s.program), LongestLine(s.program, i)));
  }
  return echoes;
}

std::string TrimBlanks(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  text.erase(0, first);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

/// The texts a typed line can give at a text entry: the quoted part, the part before a
/// comma, the whole line, each without its outer blanks.
std::vector<std::string> TypedTexts(const std::vector<std::string>& echoes) {
  std::vector<std::string> texts;
  for (const std::string& echo : echoes) {
    const std::string line = TrimBlanks(echo);
    texts.push_back(line);
    texts.push_back(TrimBlanks(line.substr(0, line.find(','))));
    if (!line.empty() && line[0] == '"') texts.push_back(line.substr(1, line.find('"', 1) - 1));
  }
  texts.erase(std::remove(texts.begin(), texts.end(), std::string()), texts.end());
  return texts;
}

/// Where the echo of the next typed line starts in `line` (npos when the line holds none);
/// moves `next` past the typed line it found. A command at a pause may have read a line
/// itself, so the two lines after the next one are tried too, unless they are empty (an
/// empty line of the program must not pass for them).
std::size_t EchoStart(Program program, const std::string& line,
                      const std::vector<std::string>& echoes, std::size_t* next) {
  for (std::size_t j = *next; j < std::min(echoes.size(), *next + 3); ++j) {
    if (j > *next && echoes[j].empty()) continue;
    if (program == Program::Mwmult ? line == echoes[j] : EndsWith(line, "? " + echoes[j])) {
      *next = j + 1;
      return line.size() - echoes[j].size();
    }
  }
  return std::string::npos;
}

/// The span [first, second) of `text` that a typed name printed back accounts for. A name
/// stands after the leading blanks and ends the line or comes before " ," (the heading of a
/// calculation); a name too long for one line goes on in the next lines.
std::pair<std::size_t, std::size_t> NameSpan(const std::string& text,
                                             const std::vector<std::string>& typed) {
  const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
  const std::string rest = text.substr(start);
  std::size_t best = start;
  for (const std::string& name : typed) {
    if (rest.empty()) break;
    if (name.size() > kScreenWidth && name.find(text) != std::string::npos) {
      return {0, text.size()};
    }
    const bool ends_there = StartsWith(rest, name) &&
                            (rest.size() == name.size() || rest.compare(name.size(), 2, " ,") == 0);
    if (ends_there) best = std::max(best, start + name.size());
    if (text.size() == kScreenWidth && StartsWith(name, rest)) best = text.size();
  }
  return {start, best};
}

/// Checks the program's own part `text` of screen line `number`; `excused` is a typed name.
void CheckOwnText(const std::string& text, std::pair<std::size_t, std::size_t> excused,
                  std::size_t number, const std::string& whole_line, Problems* problems) {
  const auto inside = [&](std::size_t at, std::size_t length) {
    return at >= excused.first && at + length <= excused.second;
  };
  const std::string where =
      "screen line " + std::to_string(number) + " [" + Readable(whole_line) + "]";
  if (text.size() > kScreenWidth) {
    problems->Add(where + " is " + std::to_string(text.size()) + " columns wide");
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsScreenByte(static_cast<unsigned char>(text[i])) && !inside(i, 1)) {
      problems->Add(where + ": byte " + Escaped(text.substr(i, 1)) + " at column " +
                    std::to_string(i) + " is not a screen character");
      break;
    }
  }
  const std::string lower = AsciiLowered(text);
  for (const char* word : {"inf", "nan"}) {
    for (std::size_t at = lower.find(word); at != std::string::npos;
         at = lower.find(word, at + 1)) {
      if (!inside(at, 3)) problems->Add(where + ": \"" + text.substr(at, 3) + "\" printed");
    }
  }
}

void CheckScreen(const Session& session, const std::string& screen, Problems* problems) {
  if (!screen.empty() && screen.back() != '\n') {
    problems->Add("the screen does not end with a line end");
  }
  const std::vector<std::string> echoes = Echoes(session);
  const std::vector<std::string> typed =
      session.program == Program::Mwmult ? std::vector<std::string>() : TypedTexts(echoes);
  std::size_t next = 0;
  const std::vector<std::string> lines = SplitLines(screen);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::size_t echo = EchoStart(session.program, lines[n], echoes, &next);
    const std::string own = lines[n].substr(0, echo);
    CheckOwnText(own, NameSpan(own, typed), n + 1, lines[n], problems);
  }
}

/// Whether a pause of the session handed a command to the shell.
bool RanCommand(const Session& session) {
  for (std::size_t i = 0; i < PauseLineCount(session); ++i) {
    const std::string& line = session.lines[i];
    if (!RefusedPauseLine(line) && !PauseCommandOf(line).empty()) return true;
  }
  return false;
}

/// The report of a pause command refused as too long: the run goes on after it.
const std::string kCommandTooLong = "mwmult: the command is longer than " +
                                    std::to_string(kLongestPauseCommand) +
                                    " characters and was not run";

/// mwmult's error lines: "mwmult: ..." and those of commands run at a pause. Typed or file
/// text quoted in a report may say anything but must not hold control bytes.
void CheckMwmultErrors(const Session& session, const std::string& err, int status,
                       Problems* problems) {
  const bool commands = RanCommand(session);
  const std::vector<std::string> lines = SplitLines(err);
  bool own_report = false;
  for (const std::string& line : lines) {
    if (line == kCommandTooLong) continue;
    const bool own = StartsWith(line, "mwmult: ");
    own_report = own_report || own;
    if (!own && !commands) problems->Add("stderr line [" + Readable(line) + "]");
    if (!own) continue;  // a command's own complaint
    if (std::any_of(line.begin(), line.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; })) {
      problems->Add("stderr line with a control byte [" + Readable(line) + "]");
    }
    std::string unquoted = line;
    for (std::size_t q = unquoted.find('"'); q != std::string::npos; q = unquoted.find('"')) {
      const std::size_t close = unquoted.find('"', q + 1);
      unquoted.erase(q, close == std::string::npos ? std::string::npos : close - q + 1);
    }
    const std::string lower = AsciiLowered(unquoted);
    if (lower.find("inf") != std::string::npos || lower.find("nan") != std::string::npos) {
      problems->Add("stderr line says inf or nan [" + Readable(line) + "]");
    }
  }
  if (status == 1 && (lines.empty() || !StartsWith(lines.back(), "mwmult: "))) {
    problems->Add("exit status 1 without a report on stderr");
  }
  if (status == 0 && own_report) problems->Add("a report on stderr, yet exit status 0");
}

void CheckErrors(const Session& session, const std::string& err, int status, Problems* problems) {
  if (session.program == Program::Mwmult) return CheckMwmultErrors(session, err, status, problems);
  const std::string expected =
      status == 1 ? std::string(ProgramName(session.program)) + ": end of input\n" : "";
  if (err != expected) problems->Add("stderr is [" + Readable(err) + "]");
}

/// The last lines that each exit status stands for.
void CheckEnding(const Session& session, const std::string& screen, int status,
                 Problems* problems) {
  const std::vector<std::string> lines = SplitLines(screen);
  const std::string last = lines.empty() ? "" : lines.back();
  bool fine = true;
  switch (session.program) {
    case Program::Mwstage:
      if (status == 0)
        fine =
            EndsWith(screen, std::string("************ КОНЕЦ ПРОГРАММЫ **************\n\n"_cp866));
      if (status == 255) fine = EndsWith(screen, "Hit any key to return to system\n");
      break;
    case Program::Hfstage:
      if (status == 255)
        fine = StartsWith(last, "Error ") && last.find(" at pgm-ctr:") != std::string::npos;
      break;
    case Program::Mwmult:
      if (status == 0)
        fine = last == "Stop - Program terminated." || last.find(" XN=") != std::string::npos;
      break;
  }
  if (!fine) {
    problems->Add("exit status " + std::to_string(status) + " after the screen line [" +
                  Readable(last) + "]");
  }
}

}  // namespace

bool IsScreenByte(unsigned char byte) {
  return (byte >= 0x20 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xAF) ||
         (byte >= 0xE0 && byte <= 0xF1);
}

bool ScreenAsCp866(const std::string& terminal_bytes, std::string* cp866) {
  if (!TerminalIsUtf8()) {
    *cp866 = terminal_bytes;
    return true;
  }
  cp866->clear();
  return Utf8ToCp866(terminal_bytes, cp866);
}

bool ErrorsAsCp866(const std::string& terminal_bytes, std::string* cp866) {
  if (!TerminalIsUtf8()) return ScreenAsCp866(terminal_bytes, cp866);
  // Text quoted from a file may hold any character, in CP866 or not; it must be UTF-8.
  for (std::size_t at = 0; at < terminal_bytes.size();) {
    if (DecodeUtf8(terminal_bytes, &at) < 0) return false;
  }
  *cp866 = FromTerminal(terminal_bytes);
  return true;
}

std::vector<std::string> CheckRun(const Session& session, const RunResult& run) {
  Problems problems;
  if (!run.started || run.timed_out || !run.exited) {
    problems.Add("the run " + run.Ending() + " after " + std::to_string(run.seconds) + " s");
    return problems.Take();
  }
  const std::vector<int> allowed = AllowedStatuses(session.program);
  if (std::find(allowed.begin(), allowed.end(), run.status) == allowed.end()) {
    problems.Add("exit status " + std::to_string(run.status) + " is not one of the program's");
  }
  std::string screen, err;
  if (!ScreenAsCp866(run.out, &screen)) {
    problems.Add("stdout is not CP866 text in the terminal's encoding");
  }
  if (!ErrorsAsCp866(run.err, &err)) problems.Add("stderr is not in the terminal's encoding");
  CheckScreen(session, screen, &problems);
  CheckErrors(session, err, run.status, &problems);
  CheckEnding(session, screen, run.status, &problems);
  return problems.Take();
}
