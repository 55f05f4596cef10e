/*
 * Turns the texts of --require into conditions on rows and counts the rows that fail each one.
 * RowFilter::Make runs ParseRequirement on each text, which tries the named conditions first and
 * then a comparison, and resolves names to column indexes once. Holds then reads a row's cells by
 * those indexes alone, so rows must have the layout of the columns given at parsing. Keep adds
 * failures to counts the caller owns, in the order of the requirements, and LeftOutLines pairs
 * them up again by that order to word the messages.
 */
#include "rfstage/requirement.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "rfstage/number_text.h"
#include "rfstage/suggest.h"
#include "rfstage/warning_codes.h"

namespace rfstage {

namespace {

// The operators, the two-letter ones first so that "<=" is not read as "<".
struct Operator {
  std::string_view text;
  Comparison comparison;
};
constexpr std::array<Operator, 6> kOperators = {{{"<=", Comparison::kLessEqual},
                                                 {">=", Comparison::kGreaterEqual},
                                                 {"==", Comparison::kEqual},
                                                 {"!=", Comparison::kNotEqual},
                                                 {"<", Comparison::kLess},
                                                 {">", Comparison::kGreater}}};

// The named conditions without a number, and the column each reads.
struct Named {
  std::string_view name;
  Condition condition;
  std::string_view column;
  std::string_view absent;  // what the message says when the rows have no such column
};
constexpr std::array<Named, 4> kNamed = {{
    {"valid", Condition::kValid, "valid", "these rows have no validity"},
    {"no-warning", Condition::kNoWarning, "warnings", "these rows have no warnings"},
    {"no-check", Condition::kNoCheck, "check", "these rows have no limit checks (hfstage's)"},
    {"no-stop", Condition::kNoStop, "stop", "these rows have no stops (mwmult's)"},
}};

constexpr std::string_view kReserves = "reserves";

// Strips plain spaces only; a tab stays part of the text. Returns a copy, so the result does not
// depend on the life of the viewed text.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// Every name a requirement may use, for the suggestion.
std::vector<std::string> KnownNames(const std::vector<Column>& columns) {
  // Headers and aliases go in, but not the headers without their unit, which FindColumn accepts
  // too.
  std::vector<std::string> names;
  for (const Named& named : kNamed) names.emplace_back(named.name);
  names.emplace_back(kReserves);
  for (const Column& column : columns) {
    names.push_back(column.name);
    for (const std::string& alias : column.aliases) names.push_back(alias);
  }
  return names;
}

std::string Refusal(const std::vector<Column>& columns, const std::string& text,
                    const std::string& name, const std::string& why) {
  std::string near = Nearest(name, KnownNames(columns));
  // Matters for a text with no operator: for a bare "eta" that is a column, suggesting "eta" again
  // would not help. Indexes are compared, not spellings, so an alias or another case of the same
  // column counts as the same name.
  if (FindColumn(columns, near) == FindColumn(columns, name) && FindColumn(columns, name) >= 0) {
    near.clear();  // the name is right: what is wrong is the rest
  }
  return "--require: \"" + text + "\": " + why +
         (near.empty() ? "" : "; did you mean " + near + "?");
}

// The program whose codes the rows of `columns` carry, found by the column of its texts.
std::optional<CodedProgram> CodedProgramOf(const std::vector<Column>& columns) {
  // The order of the columns decides: the first of the three headers met names the program.
  for (const Column& column : columns) {
    if (column.name == "warnings") return CodedProgram::kMwstage;
    if (column.name == "check") return CodedProgram::kHfstage;
    if (column.name == "stop") return CodedProgram::kMwmult;
  }
  return {};
}

// `no-warning=CODE`: no warning, check or stop of that code, a code of the rows' program.
Status ParseCode(const std::vector<Column>& columns, const std::string& text,
                 const std::string& code, Requirement* requirement) {
  const std::optional<CodedProgram> program = CodedProgramOf(columns);
  const int column = CodesColumn(columns);
  if (!program || column < 0) {
    return Status::Usage("--require: \"" + text + "\": these rows have no warning codes");
  }
  const kit::ConditionCode* found = FindCode(*program, code);
  if (found == nullptr) {
    std::vector<std::string> codes;
    for (const kit::ConditionCode& known : ConditionCodes(*program)) codes.emplace_back(known.code);
    const std::string near = Nearest(code, codes);
    return Status::Usage("--require: \"" + text + "\": no warning code \"" + code +
                         "\" in these rows" + (near.empty() ? "" : "; did you mean " + near + "?"));
  }
  requirement->condition = Condition::kNoCode;
  requirement->columns = {static_cast<std::size_t>(column)};
  // The spelling of the program's table is kept, not the typed one, as a copy the requirement
  // owns.
  requirement->code = std::string(found->code);
  return Status::Ok();
}

// A named condition without a number ("valid", "no-stop"); false when `text` names none.
bool ParseNamed(const std::vector<Column>& columns, const std::string& text, Status* status,
                Requirement* requirement) {
  constexpr std::string_view kOneWarning = "no-warning=";
  // Has to come before the search for an operator: a single "=" is none of kOperators, so
  // "no-warning=CODE" would be refused there.
  if (text.rfind(kOneWarning, 0) == 0) {
    *status = ParseCode(columns, text, text.substr(kOneWarning.size()), requirement);
    return true;
  }
  for (const Named& named : kNamed) {
    if (text != named.name) continue;
    const int column = FindColumn(columns, std::string(named.column));
    // FindColumn also matches aliases and headers without their unit, so "stop" could find a
    // column such as "stop_x". Only the exact header will do, since Holds relies on what that
    // column's cells contain.
    if (column < 0 || columns[static_cast<std::size_t>(column)].name != named.column) {
      *status = Status::Usage("--require: \"" + text + "\": " + std::string(named.absent));
      return true;
    }
    // On success the status is left as the caller passed it, and true only says that the text was
    // recognised; failures return true as well, with the status set.
    requirement->condition = named.condition;
    requirement->columns = {static_cast<std::size_t>(column)};
    return true;
  }
  return false;
}

// The columns of every reserve ("res_U1", ...).
std::vector<std::size_t> ReserveColumns(const std::vector<Column>& columns) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // Text columns are passed over even with this prefix, because the reserves are compared as
    // numbers.
    if (columns[i].name.rfind("res_", 0) == 0 && columns[i].kind == ColumnKind::kNumber) {
      found.push_back(i);
    }
  }
  return found;
}

// The quantity (or `reserves`) on the left of a comparison.
Status ParseLeft(const std::vector<Column>& columns, const std::string& text,
                 const std::string& name, Requirement* requirement) {
  // Tested before the columns, and with exact case, so this word is never looked up as a quantity.
  if (name == kReserves) {
    requirement->condition = Condition::kReserves;
    requirement->columns = ReserveColumns(columns);
    // Without a column the loop in Holds would have nothing to fail on and each row would pass, so
    // this is refused at parsing.
    if (requirement->columns.empty()) {
      return Status::Usage("--require: \"" + text + "\": these rows have no reserves");
    }
    return Status::Ok();
  }
  const int column = FindColumn(columns, name);
  if (column < 0) {
    return Status::Usage(
        Refusal(columns, text, name, "no quantity \"" + name + "\" in the rows of this command"));
  }
  if (columns[static_cast<std::size_t>(column)].kind == ColumnKind::kText) {
    return Status::Usage("--require: \"" + text + "\": " + name + " is text, not a number");
  }
  requirement->condition = Condition::kCompare;
  requirement->columns = {static_cast<std::size_t>(column)};
  return Status::Ok();
}

// The cell's value as a double, which holds a float exactly. A bool counts as 1 or 0, so
// "valid==1" can be met by a bool cell. An empty or text cell gives no value, which Holds takes as
// a failure.
std::optional<double> NumberOf(const Cell& cell) {
  if (const float* x = std::get_if<float>(&cell)) return *x;
  if (const std::int64_t* n = std::get_if<std::int64_t>(&cell)) return static_cast<double>(*n);
  if (const bool* flag = std::get_if<bool>(&cell)) return *flag ? 1.0 : 0.0;
  return {};
}

bool Compare(double value, Comparison comparison, double number) {
  switch (comparison) {
    case Comparison::kLess: return value < number;
    case Comparison::kLessEqual: return value <= number;
    case Comparison::kGreater: return value > number;
    case Comparison::kGreaterEqual: return value >= number;
    // Exact, with no tolerance: a float cell nearest to 0.6 widens to about 0.60000002, so it
    // equals the number only if that was rounded to single as well. NaN fails the other
    // comparisons but meets !=.
    case Comparison::kEqual: return value == number;
    case Comparison::kNotEqual: return value != number;
  }
  return false;
}

// A cell never filled and an empty string both mean that nothing was reported; a number or bool
// cell is not empty.
bool Empty(const Cell& cell) {
  if (std::holds_alternative<std::monostate>(cell)) return true;
  const std::string* text = std::get_if<std::string>(&cell);
  return text != nullptr && text->empty();
}

}  // namespace

// The requirement is reset first and filled step by step, so after an error it may be partly set
// and is of use only when the status is ok.
Status ParseRequirement(const std::vector<Column>& columns, const std::string& typed,
                        Requirement* requirement) {
  *requirement = {};
  requirement->text = typed;
  const std::string text = Trimmed(typed);
  Status status;
  if (ParseNamed(columns, text, &status, requirement)) return status;
  // The first operator character ends the name. In "res_U1>=1.2" it is at 6: the name is "res_U1",
  // the operator ">=", and the number starts at 8.
  const std::size_t at = text.find_first_of("<>=!");
  if (at == std::string::npos) {
    return Status::Usage(Refusal(columns, typed, text,
                                 "not QUANTITY<op>NUMBER (op < <= > >= == !=) nor one of valid, "
                                 "no-warning, no-check, no-stop, reserves>=R"));
  }
  const Operator* op = nullptr;
  for (const Operator& candidate : kOperators) {
    if (text.compare(at, candidate.text.size(), candidate.text) == 0) {
      op = &candidate;
      break;
    }
  }
  const std::string name = Trimmed(std::string_view(text).substr(0, at));
  // No operator is found when the character starts none, as in "eta=0.6" or "eta=>0.6".
  if (op == nullptr || name.empty()) {
    return Status::Usage("--require: \"" + typed +
                         "\": not QUANTITY<op>NUMBER with op one of < <= > >= == !=");
  }
  const std::string number = Trimmed(std::string_view(text).substr(at + op->text.size()));
  const ParsedSingle parsed = ParseSingle(number);
  if (parsed.fault != NumberFault::kNone) {
    return Status::Usage("--require: \"" + typed + "\": \"" + number + "\" is not a number");
  }
  requirement->comparison = op->comparison;
  requirement->number = parsed.value;
  return ParseLeft(columns, typed, name, requirement);
}

// The indexes are not checked against the row's size. The named conditions read the first column,
// so a requirement must come from a successful ParseRequirement.
bool Holds(const Requirement& requirement, const Row& row) {
  switch (requirement.condition) {
    case Condition::kValid: {
      const bool* valid = std::get_if<bool>(&row[requirement.columns.front()]);
      return valid != nullptr && *valid;
    }
    case Condition::kNoWarning:
    case Condition::kNoCheck:
    case Condition::kNoStop: return Empty(row[requirement.columns.front()]);
    case Condition::kNoCode:
      return !CellHasCode(row[requirement.columns.front()], requirement.code);
    case Condition::kCompare:
    case Condition::kReserves:
      // One failing or empty cell fails the row: "reserves>=1.2" with reserves of 1.5 and 1.1 is
      // not met.
      for (const std::size_t column : requirement.columns) {
        const std::optional<double> value = NumberOf(row[column]);
        if (!value || !Compare(*value, requirement.comparison, requirement.number)) return false;
      }
      return true;
  }
  return false;
}

Status RowFilter::Make(const std::vector<Column>& columns, const std::vector<std::string>& texts,
                       RowFilter* filter) {
  // Clearing first lets a filter be made again. On an error it keeps the requirements parsed
  // before the bad text.
  filter->requirements_.clear();
  for (const std::string& text : texts) {
    Requirement requirement;
    if (Status parsed = ParseRequirement(columns, text, &requirement); !parsed.ok()) return parsed;
    filter->requirements_.push_back(std::move(requirement));
  }
  return Status::Ok();
}

bool RowFilter::Keep(const Row& row, std::vector<std::uint64_t>* failed) const {
  bool kept = true;
  for (std::size_t i = 0; i < requirements_.size(); ++i) {
    if (!Holds(requirements_[i], row)) {
      // The loop goes on after a failure so that each requirement's count is complete. A row
      // failing two adds to both, so the counts may sum to more than the rows dropped. `failed`
      // must already have an entry per requirement.
      ++(*failed)[i];
      kept = false;
    }
  }
  return kept;
}

std::vector<std::string> LeftOutLines(const RowFilter& filter,
                                      const std::vector<std::uint64_t>& failed,
                                      std::uint64_t rows) {
  std::vector<std::string> lines;
  // Stops at the shorter of the two, so an empty `failed` gives no lines.
  for (std::size_t i = 0; i < failed.size() && i < filter.requirements().size(); ++i) {
    if (failed[i] == 0) continue;
    lines.push_back("--require " + filter.requirements()[i].text + ": " +
                    std::to_string(failed[i]) + " of " + std::to_string(rows) + " rows left out");
  }
  return lines;
}

void SayOnStderr(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::fprintf(stderr, "rfstage: %s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace rfstage
