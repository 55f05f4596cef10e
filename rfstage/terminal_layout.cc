/*
 * Settles the format and the columns of a sweep's rows by filling in the OutputOptions that
 * RunSweep reads, so LayOut has to come before the run. LayOut takes an explicit column list
 * first, then the single-row report, and only then narrows a terminal table through KeyColumns.
 * The note it leaves goes to stderr through SayNote, apart from the rows.
 */
#include "rfstage/terminal_layout.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string_view>

#include "rfstage/column_choice.h"
#include "rfstage/error_line.h"
#include "rfstage/terminal_size.h"
#include "rfstage/writers.h"

namespace rfstage {

namespace {

// The results a narrow table shows first, after the name and the inputs that vary; then the
// inputs that do not vary.
constexpr std::array<std::string_view, 29> kKeyResults = {
    "KP",     "eta", "NK",  "valid",   "check", "stop",  "fault",    "error_text", "best", "note",
    "P0",     "PD",  "PEX", "U0_used", "Pout",  "Tcase", "warnings", "F2",         "P3",   "K1",
    "scheme", "F",   "P1",  "T",       "PN",    "FV",    "N",        "U0",         "E"};

// Adds column `i` to the key columns when it fits in the width left; false when it does not.
bool Fit(const std::vector<Column>& columns, int i, std::size_t width, std::size_t* used,
         std::vector<int>* keys) {
  // An absent column (negative index) or one already taken counts as fitting and uses no width, so
  // callers need not check for either.
  if (i < 0 || std::find(keys->begin(), keys->end(), i) != keys->end()) return true;
  // Every column after the first also pays for a two-character gap: with 75 of 80 used, a column 3
  // wide just fits (75 + 5), one 4 wide does not.
  const std::size_t more =
      TableWidth(columns[static_cast<std::size_t>(i)]) + (keys->empty() ? 0 : 2);
  if (*used + more > width) return false;
  *used += more;
  keys->push_back(i);
  return true;
}

}  // namespace

std::vector<int> KeyColumns(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
                            std::size_t width) {
  std::vector<int> keys;
  std::size_t used = 0;
  const int name = FindColumn(columns, "name");
  Fit(columns, name >= 0 ? name : FindColumn(columns, "number"), width, &used, &keys);
  for (const AxisShape& axis : axes) {
    const bool transistor = axis.option == "--transistor";
    if (axis.size > 1 && !transistor) Fit(columns, axis.column, width, &used, &keys);
  }
  // Fit's result is ignored on purpose of filling the line: a result too wide is skipped, and a
  // narrower one later in the list may still get in.
  for (const std::string_view result : kKeyResults) {
    Fit(columns, FindColumn(columns, std::string(result)), width, &used, &keys);
  }
  // Columns were taken in order of importance; sorting the indices restores the rows' own order.
  std::sort(keys.begin(), keys.end());
  return keys;
}

Status LayOut(const std::vector<Column>& columns, const std::vector<AxisShape>& axes,
              const LayoutAsked& asked, OutputOptions* options, std::string* note) {
  if (!asked.columns.empty()) {
    auto choice = std::make_shared<ColumnChoice>();
    if (Status chosen = ChooseColumns(columns, asked.columns, choice.get()); !chosen.ok()) {
      return chosen;
    }
    options->choice = std::move(choice);
  }
  if (!asked.terminal || !options->write_rows) return Status::Ok();
  if (!asked.format_given && asked.one_row) {
    options->format = Format::kReport;
    return Status::Ok();
  }
  // Columns picked with --columns are kept even when they overrun the terminal's width.
  if (options->format != Format::kTable || options->choice) return Status::Ok();
  const auto width = static_cast<std::size_t>(StdoutTerminalSize().columns);
  const std::vector<int> keys = KeyColumns(columns, axes, width);
  // The keys hold no duplicates, so equal counts mean that every column fits and neither a choice
  // nor a note is needed.
  if (keys.size() == columns.size()) return Status::Ok();
  auto choice = std::make_shared<ColumnChoice>(ChoiceOf(columns, keys));
  choice->clip_texts = true;
  options->choice = std::move(choice);
  *note = std::to_string(keys.size()) + " of " + std::to_string(columns.size()) +
          " columns shown; --columns all or --format csv shows every one";
  return Status::Ok();
}

void SayNote(const std::string& note) {
  if (!note.empty()) ErrorLine(note);
}

}  // namespace rfstage
