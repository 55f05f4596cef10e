/*
 * Turns the text of a points file or of the standard input, CSV or JSON lines, into a table: which
 * inputs its columns set, and a row of numbers per point. The text is fetched whole and within a
 * size limit, then cut into non-blank lines. The first line settles the format and names the
 * columns, and it must be taken in before any point, because later lines are matched and counted
 * against it. Both formats are brought to the same list of fields, so names and numbers are
 * checked in one place. The first fault ends the reading with a status that says where it is.
 */
#include "rfstage/points_file.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "console/file_read.h"
#include "rfstage/number_text.h"
#include "rfstage/suggest.h"
#include "rfstage/sweep.h"

namespace rfstage {

namespace {

// A named value of a line: its name or number text, and its place (1 for the first field).
struct Field {
  std::string text;
  std::size_t column = 0;
};

// The lines of a text, numbered from 1, CR before LF taken off, blank lines skipped.
class Lines {
 public:
  // The views Next returns point into this text, which has to outlive them.
  explicit Lines(std::string_view text) : text_(text) {}
  // The next line that is not blank, or nothing at the end.
  std::optional<std::string_view> Next() {
    while (at_ < text_.size()) {
      std::size_t end = text_.find('\n', at_);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view line = text_.substr(at_, end - at_);
      at_ = end + 1;
      ++number_;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.find_first_not_of(" \t") != std::string_view::npos) return line;
    }
    return std::nullopt;
  }
  // The number of the line Next gave last.
  std::size_t number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t number_ = 0;
};

// Spaces and tabs inside the text stay; a blank text gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The fields of a CSV line.
std::vector<Field> CsvFields(std::string_view line) {
  std::vector<Field> fields;
  for (std::size_t at = 0;;) {
    const std::size_t comma = std::min(line.find(',', at), line.size());
    // An empty field is kept and has its place, so "1, 2," gives "1", "2" and "" as columns 1 to 3
    // and the count of values still shows the extra comma.
    fields.push_back({std::string(Trimmed(line.substr(at, comma - at))), fields.size() + 1});
    if (comma == line.size()) return fields;
    at = comma + 1;
  }
}

// Collects the keys and the number texts of one flat JSON object.
class FlatObject : public nlohmann::json_sax<nlohmann::json> {
 public:
  // In the order of the line, a repeated key included, which a parsed JSON object would have
  // merged.
  std::vector<std::pair<std::string, Field>> members;
  std::string fault;

  bool null() override { return Value("null"); }
  bool boolean(bool) override { return Value("a flag"); }
  bool number_integer(number_integer_t n) override { return Number(std::to_string(n)); }
  bool number_unsigned(number_unsigned_t n) override { return Number(std::to_string(n)); }
  // Takes the digits as they stand in the line instead of the parsed double, so that ParseSingle
  // judges the same text as it would in a CSV file.
  bool number_float(number_float_t, const string_t& text) override { return Number(text); }
  bool string(string_t&) override { return Value("a text"); }
  bool binary(binary_t&) override { return Value("binary"); }
  bool start_object(std::size_t) override {
    // The outermost object is let in once; one inside it would be a value that is not a number.
    if (depth_ != 0) return Value("an object");
    depth_ = 1;
    return true;
  }
  bool end_object() override {
    depth_ = 0;
    return true;
  }
  bool start_array(std::size_t) override {
    return depth_ == 0 ? Fail("not a JSON object") : Value("an array");
  }
  bool end_array() override { return true; }
  bool key(string_t& name) override {
    // The number text is empty until the value's own event, which comes next, fills it in.
    members.push_back({name, {"", members.size() + 1}});
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return Fail("not a line of JSON");
  }

 private:
  // Returning false from an event stops the parser. The first reason is the one kept.
  bool Fail(std::string why) {
    if (fault.empty()) fault = std::move(why);
    return false;
  }
  bool Number(std::string text) {
    // Depth 0 means a bare value such as 5 on the line, with no object around it.
    if (depth_ != 1 || members.empty()) return Fail("not a JSON object");
    members.back().second.text = std::move(text);
    return true;
  }
  bool Value(const char* what) {
    if (depth_ != 1 || members.empty()) return Fail("not a JSON object");
    // The value belongs to the key added last, so the number of members is also its column.
    return Fail("column " + std::to_string(members.size()) + " (" + members.back().first +
                "): " + what + ", not a number");
  }
  int depth_ = 0;
};

// Reads the text of a file, or says why it cannot be.
class Reader {
 public:
  Reader(const std::string& name, std::span<const PointInput> inputs, PointsTable* table)
      : name_(name), inputs_(inputs), table_(table) {}

  Status Read(std::string_view text) {
    Lines lines(text);
    const std::optional<std::string_view> head = lines.Next();
    if (!head) return Fault(0, "no header line");
    // Next never gives a blank line, so the trimmed line has a first character to look at.
    json_ = Trimmed(*head).front() == '{';
    std::vector<Field> fields;
    if (Status read = Split(*head, lines.number(), &fields); !read.ok()) return read;
    if (Status named = Header(fields, lines.number()); !named.ok()) return named;
    if (json_) {  // the first line of JSON lines is a point too
      fields.clear();
      // Split left only the keys in the fields; the values it set aside now take their place,
      // already in header order.
      for (auto& member : json_values_) fields.push_back(std::move(member.second));
      if (Status point = Point(fields, lines.number()); !point.ok()) return point;
    }
    while (const std::optional<std::string_view> line = lines.Next()) {
      if (Status read = Split(*line, lines.number(), &fields); !read.ok()) return read;
      if (Status point = Point(fields, lines.number()); !point.ok()) return point;
    }
    if (table_->points() == 0) return Fault(0, "no points after the header");
    return Status::Ok();
  }

 private:
  Status Fault(std::size_t line, const std::string& why) const {
    const std::string where = line == 0 ? name_ : name_ + ":" + std::to_string(line);
    return Status::Usage("--points: " + where + ": " + why);
  }

  // The fields of a line: in order for CSV; for JSON in the order of the header's columns.
  Status Split(std::string_view line, std::size_t number, std::vector<Field>* fields) {
    if (!json_) {
      *fields = CsvFields(line);
      return Status::Ok();
    }
    FlatObject object;
    nlohmann::json::sax_parse(line, &object);
    if (!object.fault.empty()) return Fault(number, object.fault);
    fields->clear();
    if (header_.empty()) {  // the first line: its keys are the header
      // The keys are copied before the members, values and all, are moved away for Read to use as
      // the first point.
      for (auto& [key, field] : object.members) fields->push_back({key, field.column});
      json_values_ = std::move(object.members);
      return Status::Ok();
    }
    return Ordered(std::move(object.members), number, fields);
  }

  // The values of a JSON line in the order of the header.
  Status Ordered(std::vector<std::pair<std::string, Field>> members, std::size_t number,
                 std::vector<Field>* fields) const {
    for (const std::string& key : header_) {
      const auto found = std::find_if(members.begin(), members.end(),
                                      [&](const auto& member) { return member.first == key; });
      if (found == members.end()) return Fault(number, "no \"" + key + "\" in this line");
      // The field keeps its column in its own line. With a header of a, b the line {"b":2,"a":1}
      // gives "1" from column 2, then "2" from column 1, and a message about either points at the
      // right place.
      fields->push_back(found->second);
    }
    // Every header key was found and header keys differ from each other, so a surplus member is
    // either an unknown key or a repeated one.
    if (members.size() > header_.size()) {
      for (const auto& [key, field] : members) {
        if (std::find(header_.begin(), header_.end(), key) == header_.end()) {
          return Fault(number, "column " + std::to_string(field.column) + " (" + key +
                                   "): not in the first line");
        }
      }
      return Fault(number, "a key given twice");
    }
    return Status::Ok();
  }

  Status Header(const std::vector<Field>& names, std::size_t number) {
    for (const Field& name : names) {
      const int input = InputNamed(name.text);
      const std::string where = "column " + std::to_string(name.column) + " (" + name.text + ")";
      if (input < 0) return Fault(number, where + ": no input of that name" + Suggest(name.text));
      const auto i = static_cast<std::size_t>(input);
      // Compares inputs, not spellings: two different names of one input count as given twice.
      if (std::find(table_->inputs.begin(), table_->inputs.end(), i) != table_->inputs.end()) {
        return Fault(number, where + ": " + inputs_[i].option + " given twice");
      }
      // Both lists grow together, so column i of the header sets input `inputs[i]`, an index into
      // the span the caller passed.
      table_->inputs.push_back(i);
      header_.push_back(name.text);
    }
    return Status::Ok();
  }

  // The values of one point.
  Status Point(const std::vector<Field>& fields, std::size_t number) {
    if (fields.size() != header_.size()) {
      return Fault(number, std::to_string(fields.size()) + " values; the header names " +
                               std::to_string(header_.size()));
    }
    // Checked before the line's values are added, so the table may hold exactly kMostPoints.
    if (table_->points() >= kMostPoints) {
      return Fault(number, "more than " + std::to_string(kMostPoints) + " points");
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const ParsedSingle value = ParseSingle(fields[i].text);
      if (value.fault != NumberFault::kNone) {
        return Fault(number, "column " + std::to_string(fields[i].column) + " (" + header_[i] +
                                 "): \"" + fields[i].text + "\" is " +
                                 std::string(NumberFaultText(value.fault)));
      }
      // Values are stored point after point in header order. A fault later in the line leaves the
      // earlier ones behind, so the table is of use only after an Ok status.
      table_->values.push_back(value.value);
    }
    return Status::Ok();
  }

  int InputNamed(std::string_view name) const {
    const auto same = [](std::string_view a, std::string_view b) {
      // The sizes are compared first because std::equal reads as many characters of b as a has.
      // The casts keep bytes above 127 from reaching tolower as negative numbers.
      return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
             });
    };
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
      if (same(name, inputs_[i].option)) return static_cast<int>(i);
      for (const std::string& known : inputs_[i].names) {
        if (same(name, known)) return static_cast<int>(i);
      }
    }
    return -1;
  }

  std::string Suggest(std::string_view name) const {
    std::vector<std::string> known;
    for (const PointInput& input : inputs_) {
      known.insert(known.end(), input.names.begin(), input.names.end());
    }
    const std::string nearest = Nearest(name, known);
    return nearest.empty() ? std::string() : "; did you mean " + nearest + "?";
  }

  // A reference, like the span and the pointer below: the Reader owns none of them and lives only
  // for the one call in ReadPointsText.
  const std::string& name_;
  std::span<const PointInput> inputs_;
  PointsTable* table_;
  bool json_ = false;
  std::vector<std::string> header_;
  std::vector<std::pair<std::string, Field>> json_values_;  // the first line's, of a JSON file
};

// The standard input to its end, or why it cannot be read.
Status ReadStandardInput(std::string* text) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0) return Status::Ok();
    // A signal interrupted the read before it got any data; it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      return Status::FileError("--points: the standard input: " +
                               std::string(std::strerror(errno)));
    // Tested before appending, so the text never grows past the limit; a text of exactly that
    // length is accepted.
    if (text->size() + static_cast<std::size_t>(n) > kLongestPointsFile) {
      return Status::FileError("--points: the standard input: " +
                               kit::TooLongReason(kLongestPointsFile));
    }
    text->append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

Status ReadPointsText(std::string_view text, const std::string& name,
                      std::span<const PointInput> inputs, PointsTable* table) {
  *table = {};
  return Reader(name, inputs, table).Read(text);
}

Status ReadPoints(const std::string& path, std::span<const PointInput> inputs, PointsTable* table) {
  if (path == "-") {
    std::string text;
    if (Status read = ReadStandardInput(&text); !read.ok()) return read;
    return ReadPointsText(text, "stdin", inputs, table);
  }
  const kit::FileText file = kit::ReadRegularFile(path, kLongestPointsFile);
  if (file.status != kit::FileReadStatus::kRead) {
    return Status::FileError("--points: " + path + ": " + file.reason);
  }
  return ReadPointsText(file.text, path, inputs, table);
}

}  // namespace rfstage
