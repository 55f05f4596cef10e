#include "mwmult/parameter_reader.h"

#include <utility>

#include "console/text.h"
#include "mwmult/real_syntax.h"

namespace mwmult {

namespace {

// Characters of a name that count when it is matched.
constexpr std::size_t kNameLength = 31;
constexpr int kEndOfFile = -1;

/// Where the reader stands in the file's text.
struct Cursor {
  std::string_view text;
  std::size_t at = 0;
  int line = 1;
};

/// An input error on its way out of the reader.
struct Failure {
  FileFault fault;
};

[[noreturn]] void Fail(int line, std::string what) { throw Failure{{line, std::move(what)}}; }

int Peek(const Cursor& c) {
  return c.at < c.text.size() ? static_cast<unsigned char>(c.text[c.at]) : kEndOfFile;
}

void Advance(Cursor* c) {
  if (c->text[c->at] == '\n') ++c->line;
  ++c->at;
}

/// Blanks, tabs and line ends (a CR of a CR LF line end included) are all blanks here.
bool IsBlank(int ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }
bool EndsName(int ch) {
  return IsBlank(ch) || ch == '=' || ch == '(' || ch == '/' || ch == kEndOfFile;
}
bool EndsValue(int ch) { return IsBlank(ch) || ch == ',' || ch == '/' || ch == kEndOfFile; }

void SkipBlanks(Cursor* c) {
  while (IsBlank(Peek(*c))) Advance(c);
}

/// Takes characters up to the first one for which `ends` holds.
template <class Ends>
std::string TakeUntil(Cursor* c, Ends ends) {
  const std::size_t start = c->at;
  while (!ends(Peek(*c))) Advance(c);
  return std::string(c->text.substr(start, c->at - start));
}

/// The number of the file's last line (a line end at the very end opens no new line).
int LastLine(std::string_view text) {
  int line = 1;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) line += text[i] == '\n' ? 1 : 0;
  return line;
}

[[noreturn]] void FailAtEnd(const Cursor& c) {
  Fail(LastLine(c.text), "the file ends before the \"/\" that closes the group &PARAMETERS");
}

/// Moves past the group name PARAMETERS, skipping other groups up to their next "&".
void FindGroup(Cursor* c) {
  for (;;) {
    while (Peek(*c) != kEndOfFile && Peek(*c) != '&') Advance(c);
    if (Peek(*c) == kEndOfFile) Fail(LastLine(c->text), "no group &PARAMETERS in the file");
    Advance(c);
    SkipBlanks(c);
    if (kit::SameIgnoringCase(TakeUntil(c, [](int ch) { return IsBlank(ch) || ch == kEndOfFile; }),
                              kGroupName)) {
      return;
    }
  }
}

const ParameterName* FindName(std::string_view name) {
  for (const ParameterName& entry : kParameterNames) {
    if (kit::SameIgnoringCase(name.substr(0, kNameLength), entry.name)) return &entry;
  }
  return nullptr;
}

/// Reads a name up to its end and finds it among the nineteen.
const ParameterName& TakeName(Cursor* c) {
  const int line = c->line;
  const std::string name = TakeUntil(c, EndsName);
  if (name.empty())
    Fail(line, "a name is missing before \"" + std::string(1, c->text[c->at]) + "\"");
  const ParameterName* entry = FindName(name);
  if (entry == nullptr) Fail(line, "unknown name \"" + name.substr(0, kNameLength) + "\"");
  return *entry;
}

/// Moves past the "=" after a name; blanks and line ends may stand before it.
void TakeEquals(Cursor* c, std::string_view name) {
  SkipBlanks(c);
  const int ch = Peek(*c);
  if (ch == kEndOfFile) FailAtEnd(*c);
  if (ch == '(') Fail(c->line, "\"" + std::string(name) + "\" has no subscripts");
  if (ch != '=') {
    Fail(c->line, "\"" + std::string(name) + "\" is followed by \"" +
                      std::string(1, static_cast<char>(ch)) + "\" instead of \"=\"");
  }
  Advance(c);
}

/// Converts a value text into the value of its name.
void StoreValue(const ParameterName& entry, const std::string& text, int line,
                ParameterSet* values) {
  const std::string of = " of " + std::string(entry.name);
  if (text.size() > kLongestValue) Fail(line, "the value" + of + " is longer than 100 characters");
  float real = 0.0f;
  int whole = 0;
  const ValueVerdict verdict = entry.real ? ParseReal(text, &real) : ParseWhole(text, &whole);
  const std::string quoted = "the value \"" + text + "\"" + of;
  if (verdict == ValueVerdict::NotANumber) {
    Fail(line, quoted + (entry.real ? " is not a number" : " is not a whole number"));
  }
  if (verdict == ValueVerdict::OutOfRange) {
    Fail(line, quoted + (entry.real ? " is outside the single-precision range"
                                    : " is outside the 32-bit integer range"));
  }
  if (entry.real) values->*entry.real = real;
  if (entry.integer) values->*entry.integer = whole;
}

/// Reads one entry NAME=VALUE; returns false when the "/" right after the value ends the group.
bool ReadEntry(Cursor* c, ParameterSet* values) {
  const ParameterName& entry = TakeName(c);
  TakeEquals(c, entry.name);
  SkipBlanks(c);
  const int line = c->line;
  const std::string text = TakeUntil(c, EndsValue);
  if (text.empty() && Peek(*c) == kEndOfFile) FailAtEnd(*c);
  if (text.empty()) Fail(line, "no value after \"" + std::string(entry.name) + "=\"");
  StoreValue(entry, text, line, values);
  if (Peek(*c) == ',') Advance(c);
  return Peek(*c) != '/';
}

void ReadEntries(Cursor* c, ParameterSet* values) {
  for (;;) {
    SkipBlanks(c);
    if (Peek(*c) == kEndOfFile) FailAtEnd(*c);
    if (Peek(*c) == '/') return;
    if (!ReadEntry(c, values)) return;
  }
}

}  // namespace

std::optional<FileFault> ReadParameterGroup(std::string_view text, ParameterSet* values) {
  Cursor cursor{text};
  try {
    FindGroup(&cursor);
    ReadEntries(&cursor, values);
  } catch (const Failure& failure) {
    return failure.fault;
  }
  return std::nullopt;
}

}  // namespace mwmult
