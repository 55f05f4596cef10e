#include "rfstage/writers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "rfstage/column_choice.h"
#include "rfstage/number_text.h"
#include "rfstage/row_text.h"
#include "rfstage/report_format.h"
#include "rfstage/visible_text.h"
#include "rfstage/warning_codes.h"

namespace rfstage {

std::optional<Format> FormatNamed(std::string_view name) {
  if (name == "table") return Format::kTable;
  if (name == "csv") return Format::kCsv;
  if (name == "json") return Format::kJson;
  if (name == "jsonl") return Format::kJsonl;
  if (name == "report") return Format::kReport;
  return {};
}

namespace {

// Appends the shortest text of a single that reads back to it.
void AppendSingle(float x, std::string* out) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  out->append(buffer, result.ptr);
}

void AppendWhole(std::int64_t n, std::string* out) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  out->append(buffer, result.ptr);
}

// Writes cell `i` of a row as CSV shows it (2 x a text's size + 2 at most).
char* PutCsvCell(const Cell& cell, std::size_t i, SingleTexts& singles, char* at) {
  switch (cell.index()) {
    case 1: return singles.Put(i, std::get<float>(cell), at);
    case 2: return PutWhole(std::get<std::int64_t>(cell), at);
    case 3: return Put(std::get<bool>(cell) ? "yes" : "no", at);
    case 4: return PutCsvField(std::get<std::string>(cell), at);
    default: return at;
  }
}

// Writes cell `i` of a row that is not a text as the table shows it.
char* PutTableCell(const Cell& cell, std::size_t i, SingleTexts& singles, char* at) {
  switch (cell.index()) {
    case 1: return singles.Put(i, std::get<float>(cell), at);
    case 2: return PutWhole(std::get<std::int64_t>(cell), at);
    case 3: return Put(std::get<bool>(cell) ? "yes" : "no", at);
    default: return at;
  }
}

// The most characters AppendVisible makes of one byte ("\\xNN").
constexpr std::size_t kMostVisiblePerByte = 6;

// Appends a cell as CSV and the table show it.
void AppendCell(const Cell& cell, std::string* out) {
  switch (cell.index()) {
    case 1: AppendSingle(std::get<float>(cell), out); break;
    case 2: AppendWhole(std::get<std::int64_t>(cell), out); break;
    case 3: out->append(std::get<bool>(cell) ? "yes" : "no"); break;
    case 4: out->append(std::get<std::string>(cell)); break;
    default: break;
  }
}

// Characters of a UTF-8 text (its lead bytes), for the widths of the table.
std::size_t Characters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The table: every column as wide as its header or the widest value its kind can have, so
// that rows can be written as they come; numbers on the right, the last column not padded.
// Texts are shown with their control characters escaped (VisibleText).
class TableFormatter : public Formatter {
 public:
  explicit TableFormatter(const std::vector<Column>& columns) : columns_(columns) {
    for (const Column& column : columns_) widths_.push_back(TableWidth(column));
  }

  std::string Head() const override {
    std::string line;
    for (std::size_t i = 0; i < columns_.size(); ++i) Put(i, VisibleText(columns_[i].name), &line);
    return Ended(line);
  }

  std::string_view Separator() const override { return {}; }

  void Append(const Row& row, std::string* out) const override {
    thread_local std::string visible;  // a text cell escaped, its storage kept
    std::size_t most = 1;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::string* text = std::get_if<std::string>(&row[i]);
      most += 2 + widths_[i] +
              (text != nullptr ? kMostVisiblePerByte * text->size() : kMostNumberChars);
    }
    char* const start = RowText::Start(most);
    char* at = start;
    SingleTexts& singles = SingleTexts::OfThread(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) at = rfstage::Put("  ", at);
      char number[kMostNumberChars];
      std::string_view cell;
      if (const std::string* text = std::get_if<std::string>(&row[i])) {
        visible.clear();
        AppendVisible(*text, &visible);  // a name or a message cannot reach the terminal raw
        cell = visible;
      } else {
        cell = std::string_view(number, PutTableCell(row[i], i, singles, number));
      }
      at = PutPadded(i, cell, at);
    }
    while (at > start && at[-1] == ' ') --at;
    *at++ = '\n';
    RowText::End(at, out);
  }

  std::string Tail() const override { return {}; }
  std::string Empty() const override { return Head(); }

 private:
  void Put(std::size_t i, const std::string& text, std::string* line) const {
    if (i > 0) *line += "  ";
    const std::size_t width = Characters(text);
    const bool right =
        columns_[i].kind == ColumnKind::kNumber || columns_[i].kind == ColumnKind::kWhole;
    const std::size_t pad = width < widths_[i] ? widths_[i] - width : 0;
    if (right) line->append(pad, ' ');
    *line += text;
    if (!right && i + 1 < columns_.size()) line->append(pad, ' ');
  }

  // Writes a cell's text at `at`, padded to its column's width as Put pads it.
  char* PutPadded(std::size_t i, std::string_view text, char* at) const {
    const std::size_t width = Characters(text);
    const bool right =
        columns_[i].kind == ColumnKind::kNumber || columns_[i].kind == ColumnKind::kWhole;
    const std::size_t pad = width < widths_[i] ? widths_[i] - width : 0;
    if (right) at = std::fill_n(at, pad, ' ');
    at = rfstage::Put(text, at);
    if (!right && i + 1 < columns_.size()) at = std::fill_n(at, pad, ' ');
    return at;
  }

  static std::string Ended(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + '\n';
  }

  std::vector<Column> columns_;
  std::vector<std::size_t> widths_;
};

// CSV as RFC 4180 has it: CRLF after every record, a field quoted when it holds a comma, a
// quote, a CR or an LF, quotes doubled inside.
class CsvFormatter : public Formatter {
 public:
  explicit CsvFormatter(const std::vector<Column>& columns) : columns_(columns) {}

  std::string Head() const override {
    std::string line;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i > 0) line += ',';
      Field(columns_[i].name, &line);
    }
    return line + "\r\n";
  }

  std::string_view Separator() const override { return {}; }

  void Append(const Row& row, std::string* out) const override {
    std::size_t most = 2 + row.size();
    for (const Cell& cell : row) {
      const std::string* text = std::get_if<std::string>(&cell);
      most += text != nullptr ? 2 * text->size() + 2 : kMostNumberChars;
    }
    char* at = RowText::Start(most);
    SingleTexts& singles = SingleTexts::OfThread(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) *at++ = ',';
      at = PutCsvCell(row[i], i, singles, at);
    }
    *at++ = '\r';
    *at++ = '\n';
    RowText::End(at, out);
  }

  std::string Tail() const override { return {}; }
  std::string Empty() const override { return Head(); }

 private:
  static void Field(const std::string& text, std::string* line) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
      *line += text;
      return;
    }
    *line += '"';
    for (char c : text) {
      if (c == '"') *line += '"';
      *line += c;
    }
    *line += '"';
  }

  std::vector<Column> columns_;
};

// JSON: an object per row, keyed by the headers; an empty cell is null. Numbers are written
// as their shortest single text, which is valid JSON and reads back to the same single.
class JsonFormatter : public Formatter {
 public:
  JsonFormatter(const std::vector<Column>& columns, bool lines) : lines_(lines) {
    for (const Column& column : columns) {
      keys_.push_back(nlohmann::json(column.name).dump() + ':');
      lists_.push_back(column.kind == ColumnKind::kList);
    }
  }

  std::string Head() const override { return lines_ ? "" : "[\n"; }
  std::string_view Separator() const override { return lines_ ? "" : ",\n"; }

  void Append(const Row& row, std::string* out) const override {
    std::size_t most = 3 + row.size();
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::string* text = std::get_if<std::string>(&row[i]);
      most += keys_[i].size() + (text != nullptr ? 9 * text->size() + 8 : kMostNumberChars);
    }
    char* at = RowText::Start(most);
    SingleTexts& singles = SingleTexts::OfThread(row.size());
    *at++ = '{';
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) *at++ = ',';
      at = Put(keys_[i], at);
      if (const float* x = std::get_if<float>(&row[i]); x != nullptr && std::isfinite(*x)) {
        at = singles.Put(i, *x, at);
      } else {
        at = PutValue(row[i], lists_[i], at);
      }
    }
    *at++ = '}';
    if (lines_) *at++ = '\n';
    RowText::End(at, out);
  }

  std::string Tail() const override { return lines_ ? "" : "\n]\n"; }
  std::string Empty() const override { return lines_ ? "" : "[]\n"; }

 private:
  static void AppendString(std::string_view text, std::string* out) {
    *out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  // Writes a cell's JSON value (9 x a text's size + 8 at most): a text that needs no escape
  // as it is, any other through the JSON library.
  static char* PutValue(const Cell& cell, bool list, char* at) {
    switch (cell.index()) {
      case 1: {
        const float x = std::get<float>(cell);
        return std::isfinite(x) ? PutSingle(x, at) : Put("null", at);
      }
      case 2: return PutWhole(std::get<std::int64_t>(cell), at);
      case 3: return Put(std::get<bool>(cell) ? "true" : "false", at);
      case 4: return PutText(std::get<std::string>(cell), list, at);
      default: return Put("null", at);
    }
  }

  static char* PutQuoted(std::string_view text, char* at) {
    *at++ = '"';
    at = Put(text, at);
    *at++ = '"';
    return at;
  }

  static char* PutText(const std::string& text, bool list, char* at) {
    if (JsonVerbatim(text)) {
      if (!list) return PutQuoted(text, at);
      *at++ = '[';
      for (const std::string_view item : CodeItems(text)) {
        if (at[-1] != '[') *at++ = ',';
        at = PutQuoted(item, at);
      }
      *at++ = ']';
      return at;
    }
    thread_local std::string escaped;
    escaped.clear();
    if (list) {
      AppendList(text, &escaped);
    } else {
      AppendString(text, &escaped);
    }
    return Put(escaped, at);
  }

  // A list column's text "a;b" as ["a","b"].
  static void AppendList(std::string_view text, std::string* out) {
    *out += '[';
    for (const std::string_view item : CodeItems(text)) {
      if (out->back() != '[') *out += ',';
      AppendString(item, out);
    }
    *out += ']';
  }

  std::vector<std::string> keys_;
  std::vector<bool> lists_;
  bool lines_;
};

// Formats in the calling thread.
class PlainWriter : public Writer {
 public:
  PlainWriter(std::unique_ptr<Formatter> formatter, OutputStream* out)
      : formatter_(std::move(formatter)), out_(out) {}

  void Write(const Row& row) override {
    text_ = rows_++ == 0 ? formatter_->Head() : std::string(formatter_->Separator());
    formatter_->Append(row, &text_);
    out_->Write(text_);
  }

  void Finish() override {
    text_ = rows_ == 0 ? formatter_->Empty() : formatter_->Tail();
    out_->Write(text_);
    out_->Flush();
  }

 private:
  std::unique_ptr<Formatter> formatter_;
  OutputStream* out_;
  std::uint64_t rows_ = 0;
  std::string text_;
};

// A plain writer with a stream of its own.
class FileWriter : public Writer {
 public:
  FileWriter(std::unique_ptr<Formatter> formatter, std::FILE* out)
      : stream_(out), writer_(std::move(formatter), &stream_) {}
  void Write(const Row& row) override { writer_.Write(row); }
  void Finish() override { writer_.Finish(); }

 private:
  OutputStream stream_;
  PlainWriter writer_;
};

}  // namespace

std::size_t TableWidth(const Column& column) {
  std::size_t widest = 0;
  switch (column.kind) {
    case ColumnKind::kNumber: widest = 14; break;  // "-1.1754944e-38"
    case ColumnKind::kWhole: widest = 6; break;
    case ColumnKind::kFlag: widest = 3; break;
    case ColumnKind::kText:
    case ColumnKind::kList: widest = 12; break;
  }
  return std::max(widest, Characters(column.name));
}

std::string CellText(const Cell& cell) {
  std::string text;
  AppendCell(cell, &text);
  return text;
}

std::unique_ptr<Formatter> MakeFormatter(Format format, const std::vector<Column>& columns,
                                         const ColumnChoice* choice) {
  if (choice != nullptr) return ChosenFormatter(MakeFormatter(format, choice->columns), *choice);
  switch (format) {
    case Format::kReport: return MakeReportFormatter(columns);
    case Format::kTable: return std::make_unique<TableFormatter>(columns);
    case Format::kCsv: return std::make_unique<CsvFormatter>(columns);
    case Format::kJson: return std::make_unique<JsonFormatter>(columns, false);
    case Format::kJsonl: return std::make_unique<JsonFormatter>(columns, true);
  }
  return nullptr;
}

std::unique_ptr<Writer> MakeWriter(Format format, const std::vector<Column>& columns,
                                   std::FILE* out) {
  return std::make_unique<FileWriter>(MakeFormatter(format, columns), out);
}

std::unique_ptr<Writer> MakeWriter(Format format, const std::vector<Column>& columns,
                                   OutputStream* out, const ColumnChoice* choice) {
  return std::make_unique<PlainWriter>(MakeFormatter(format, columns, choice), out);
}

}  // namespace rfstage
