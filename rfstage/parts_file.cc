#include "rfstage/parts_file.h"

#include <toml++/toml.h>

#include <array>
#include <cmath>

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

}  // namespace

PartsResult ReadPartsText(std::string_view text, const std::string& path, std::string_view section,
                          std::span<const FieldRule> fields,
                          std::span<const std::string> reserved) {
  if (const auto beyond = CheckTomlBounds(text)) {
    return Invalid(path + ":" + std::to_string(beyond->line) + ": " + beyond->what);
  }
  toml::table root;
  try {
    root = toml::parse(text, path);
  } catch (const toml::parse_error& error) {
    return Invalid(path + ":" + std::to_string(error.source().begin.line) + ": " +
                   std::string(error.description()));
  }
  for (const auto& [key, node] : root) {
    if (key.str() != kSections[0] && key.str() != kSections[1]) {
      return Invalid(Where(path, node.source()) + "unknown section " + Quote(key.str()) +
                     " (the sections are [[mwstage]] and [[hfstage]])");
    }
    if (!node.is_array_of_tables()) {
      return Invalid(Where(path, node.source()) + "section " + Quote(key.str()) +
                     " must be an array of tables: [[" + std::string(key.str()) + "]]");
    }
  }
  const std::vector<std::string_view> lines = Lines(text);
  PartsResult result;
  std::vector<std::string> names;
  const toml::array* records = root[section].as_array();
  if (records == nullptr) return result;
  for (const toml::node& node : *records) {
    const toml::table& table = *node.as_table();
    const std::string at = Where(path, table.source());
    const toml::node* name_node = table.get("name");
    if (name_node == nullptr) return Invalid(at + "a [[" + std::string(section) + "]] has no name");
    const auto name = name_node->value<std::string>();
    if (!name || name->empty()) {
      return Invalid(Where(path, name_node->source()) +
                     "the name must be a text that is not empty");
    }
    if (const auto fault = NameFault(*name, reserved, names)) {
      return Invalid(Where(path, name_node->source()) + *fault);
    }
    names.push_back(*name);
    for (const auto& [key, value] : table) {
      if (key.str() == "name") continue;
      bool known = false;
      for (const FieldRule& field : fields) known = known || field.key == key.str();
      if (!known) {
        return Invalid(Where(path, value.source()) + "field " + std::string(key.str()) + " of " +
                       Quote(*name) + ": unknown field");
      }
    }
    PartRecord part;
    part.name = *name;
    part.line = static_cast<int>(table.source().begin.line);
    for (const FieldRule& field : fields) {
      const std::string what = "field " + std::string(field.key) + " of " + Quote(*name) + ": ";
      const toml::node* value = table.get(field.key);
      if (value == nullptr) return Invalid(at + what + "missing");
      const std::string here = Where(path, value->source());
      if (!value->is_number()) return Invalid(here + what + "not a number");
      const double number = value->is_integer() ? static_cast<double>(*value->value<std::int64_t>())
                                                : *value->value<double>();
      // The single nearest to the decimal as the file writes it (rounded once, as the
      // catalogue's numbers are); the double TOML hands over serves when the text is not a
      // plain decimal (hexadecimal, inf).
      float single = static_cast<float>(number);
      const ParsedSingle typed = ParseSingle(SourceText(lines, value->source()));
      if (typed.fault == NumberFault::kNone) single = typed.value;
      const bool beyond =
          !std::isfinite(number) || !std::isfinite(single) || (number != 0.0 && single == 0.0f);
      if (beyond) return Invalid(here + what + "out of range: beyond the single-precision range");
      if (single < field.min || single > field.max) {
        return Invalid(here + what + "out of range: must be " + SingleText(field.min) + " to " +
                       SingleText(field.max) + ", not " + SingleText(single));
      }
      if (field.whole && single != std::floor(single)) {
        return Invalid(here + what + "out of range: must be a whole number");
      }
      part.values.push_back(single);
    }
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
