#include "rfstage/parts_file.h"

#include <toml++/toml.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "console/file_read.h"
#include "rfstage/number_text.h"
#include "rfstage/part_names.h"
#include "rfstage/toml_bounds.h"

namespace rfstage {

namespace {

std::string Where(const std::string& path, const toml::source_region& source) {
  return path + ":" + std::to_string(source.begin.line) + ": ";
}

PartsResult Invalid(std::string error) { return {{}, PartsFault::kInvalid, std::move(error)}; }

// The sections of the file. Held as strings, so that the names stay whole in the program's
// data rather than split into the immediates of an inlined comparison.
const std::array<std::string, 2> kSections = {"mwstage", "hfstage"};

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The text of a value on its line, without TOML's digit separators; empty when the region
// spans lines or lies outside them.
std::string SourceText(const std::vector<std::string_view>& lines, const toml::source_region& at) {
  if (at.begin.line != at.end.line || at.begin.line == 0 || at.begin.line > lines.size()) return {};
  const std::string_view line = lines[at.begin.line - 1];
  if (at.begin.column == 0 || at.end.column < at.begin.column || at.end.column - 1 > line.size()) {
    return {};
  }
  std::string text;
  for (char c : line.substr(at.begin.column - 1, at.end.column - at.begin.column)) {
    if (c != '_') text += c;
  }
  return text;
}

// The bounds, the TOML and its sections; an error line, or nothing with `root` parsed.
std::optional<std::string> ParseRoot(std::string_view text, const std::string& path,
                                     toml::table* root) {
  if (const auto beyond = CheckTomlBounds(text)) {
    return path + ":" + std::to_string(beyond->line) + ": " + beyond->what;
  }
  try {
    *root = toml::parse(text, path);
  } catch (const toml::parse_error& error) {
    return path + ":" + std::to_string(error.source().begin.line) + ": " +
           std::string(error.description());
  }
  for (const auto& [key, node] : *root) {
    if (key.str() != kSections[0] && key.str() != kSections[1]) {
      return Where(path, node.source()) + "unknown section " + Quote(key.str()) +
             " (the sections are [[mwstage]] and [[hfstage]])";
    }
    if (!node.is_array_of_tables()) {
      return Where(path, node.source()) + "section " + Quote(key.str()) +
             " must be an array of tables: [[" + std::string(key.str()) + "]]";
    }
  }
  return std::nullopt;
}

// Reads the records of one section, each checked; the first fault is the error line.
class RecordReader {
 public:
  RecordReader(std::string_view text, const std::string& path, std::string_view section,
               std::span<const FieldRule> fields, std::span<const std::string> reserved)
      : lines_(Lines(text)), path_(path), section_(section), fields_(fields), reserved_(reserved) {}

  // The record of `table`, or the error line.
  std::optional<std::string> Read(const toml::table& table, PartRecord* part) {
    if (auto fault = Name(table, &part->name)) return fault;
    names_.push_back(part->name);
    if (auto fault = UnknownKey(table, part->name)) return fault;
    part->line = static_cast<int>(table.source().begin.line);
    for (const FieldRule& field : fields_) {
      float value = 0.0f;
      if (auto fault = Field(table, field, part->name, &value)) return fault;
      part->values.push_back(value);
    }
    return std::nullopt;
  }

 private:
  // The record's name: a text, not empty, not taken.
  std::optional<std::string> Name(const toml::table& table, std::string* name) {
    const toml::node* node = table.get("name");
    if (node == nullptr) {
      return Where(path_, table.source()) + "a [[" + std::string(section_) + "]] has no name";
    }
    const auto text = node->value<std::string>();
    if (!text || text->empty()) {
      return Where(path_, node->source()) + "the name must be a text that is not empty";
    }
    if (const auto fault = NameFault(*text, reserved_, names_)) {
      return Where(path_, node->source()) + *fault;
    }
    *name = *text;
    return std::nullopt;
  }

  // A key that is no field of the record.
  std::optional<std::string> UnknownKey(const toml::table& table, const std::string& name) const {
    for (const auto& [key, value] : table) {
      if (key.str() == "name") continue;
      bool known = false;
      for (const FieldRule& field : fields_) known = known || field.key == key.str();
      if (!known) {
        return Where(path_, value.source()) + "field " + std::string(key.str()) + " of " +
               Quote(name) + ": unknown field";
      }
    }
    return std::nullopt;
  }

  // One field: there, a number, within the single range and the field's own.
  std::optional<std::string> Field(const toml::table& table, const FieldRule& field,
                                   const std::string& name, float* single) const {
    const std::string what = "field " + std::string(field.key) + " of " + Quote(name) + ": ";
    const toml::node* value = table.get(field.key);
    if (value == nullptr) return Where(path_, table.source()) + what + "missing";
    const std::string here = Where(path_, value->source()) + what;
    if (!value->is_number()) return here + "not a number";
    const double number = value->is_integer() ? static_cast<double>(*value->value<std::int64_t>())
                                              : *value->value<double>();
    // The single nearest to the decimal as the file writes it (rounded once, as the
    // catalogue's numbers are); the double TOML hands over serves when the text is not a
    // plain decimal (hexadecimal, inf).
    *single = static_cast<float>(number);
    const ParsedSingle typed = ParseSingle(SourceText(lines_, value->source()));
    if (typed.fault == NumberFault::kNone) *single = typed.value;
    if (!std::isfinite(number) || !std::isfinite(*single) || (number != 0.0 && *single == 0.0f)) {
      return here + "out of range: beyond the single-precision range";
    }
    if (*single < field.min || *single > field.max) {
      return here + "out of range: must be " + SingleText(field.min) + " to " +
             SingleText(field.max) + ", not " + SingleText(*single);
    }
    if (field.whole && *single != std::floor(*single)) {
      return here + "out of range: must be a whole number";
    }
    return std::nullopt;
  }

  std::vector<std::string_view> lines_;
  const std::string& path_;
  std::string_view section_;
  std::span<const FieldRule> fields_;
  std::span<const std::string> reserved_;
  std::vector<std::string> names_;  // the names of the records read so far
};

}  // namespace

PartsResult ReadPartsText(std::string_view text, const std::string& path, std::string_view section,
                          std::span<const FieldRule> fields,
                          std::span<const std::string> reserved) {
  toml::table root;
  if (auto fault = ParseRoot(text, path, &root)) return Invalid(std::move(*fault));
  PartsResult result;
  const toml::array* records = root[section].as_array();
  if (records == nullptr) return result;
  RecordReader reader(text, path, section, fields, reserved);
  for (const toml::node& node : *records) {
    PartRecord part;
    if (auto fault = reader.Read(*node.as_table(), &part)) return Invalid(std::move(*fault));
    result.records.push_back(std::move(part));
  }
  return result;
}

PartsResult ReadParts(const std::string& path, std::string_view section,
                      std::span<const FieldRule> fields, std::span<const std::string> reserved) {
  const kit::FileText file = kit::ReadRegularFile(path, kLongestPartsFile);
  if (file.status != kit::FileReadStatus::kRead) {
    return {{}, PartsFault::kUnreadable, path + ": " + file.reason};
  }
  return ReadPartsText(file.text, path, section, fields, reserved);
}

}  // namespace rfstage
