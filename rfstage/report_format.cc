#include "rfstage/report_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "rfstage/number_text.h"
#include "rfstage/unit_text.h"
#include "rfstage/visible_text.h"
#include "rfstage/writers.h"

namespace rfstage {

namespace {

// The widest value column; a text cell wider than it takes lines of its own.
constexpr std::size_t kValueWidth = 20;

// The widest name column; a longer name stands on a line of its own.
constexpr std::size_t kNameWidth = 16;

// The widths of the name and value columns of one row's lines.
struct Widths {
  std::size_t name;
  std::size_t value;
};

// The meanings of the columns that are not quantities of a core's table.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kMeanings = {{
    {"number", "catalogue number"},
    {"name", "transistor"},
    {"scheme", "connection"},
    {"warnings", "warnings of the report"},
    {"check_number", "number of the limit check that failed"},
    {"check", "the limit check that failed"},
    {"stop", "why the calculation stopped"},
    {"error", "error number of the fault"},
    {"step", "step of the fault"},
    {"fault", "the fault"},
    {"error_text", "the fault in words"},
    {"IN_typed_A", "current amplitude taken as typed"},
    {"warning_codes", "codes of the warnings, the failed check or the stop"},
}};

bool TakesPrefix(std::string_view unit) {
  for (const std::string_view prefixed : {"Hz", "W", "V", "A", "Ohm", "F", "H", "S"}) {
    if (unit == prefixed) return true;
  }
  return false;
}

std::string_view PrefixOf(int exponent) {
  switch (exponent) {
    case -15: return "f";
    case -12: return "p";
    case -9: return "n";
    case -6: return "u";
    case -3: return "m";
    case 3: return "k";
    case 6: return "M";
    case 9: return "G";
    case 12: return "T";
    default: return "";
  }
}

// The unit as the report writes it after a value.
std::string_view UnitShown(std::string_view unit) { return unit == "C" ? "\u00b0C" : unit; }

std::size_t Characters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The digits of the shortest scientific text of x (no point) and its power of ten.
std::pair<std::string, int> DigitsOf(float x) {
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  std::string digits;
  for (const char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  const std::string_view power = text.substr(e + 1);
  std::from_chars(power.data() + (power.front() == '+' ? 1 : 0), power.data() + power.size(),
                  exponent);
  return {digits, exponent};
}

// The digits with `before` of them before the point (zeros added on either side as needed).
std::string PlacePoint(const std::string& digits, int before) {
  const int count = static_cast<int>(digits.size());
  if (before <= 0) return "0." + std::string(static_cast<std::size_t>(-before), '0') + digits;
  if (before >= count) return digits + std::string(static_cast<std::size_t>(before - count), '0');
  const auto at = static_cast<std::size_t>(before);
  return digits.substr(0, at) + "." + digits.substr(at);
}

// The unit of a column as a value is typed with it ("Hz", "dB").
std::string_view UnitOf(const Column& column) {
  return column.unit_text.empty() ? UnitSymbol(column.unit) : std::string_view(column.unit_text);
}

// The text of a cell as the report shows it.
std::string ValueText(const Cell& cell, const Column& column) {
  const std::string_view unit = UnitOf(column);
  if (const float* x = std::get_if<float>(&cell)) return EngineeringText(*x, unit);
  if (const std::string* text = std::get_if<std::string>(&cell)) return VisibleText(*text);
  std::string text = CellText(cell);
  if (!unit.empty()) text += " " + std::string(UnitShown(unit));
  return text;
}

std::string MeaningOf(const Column& column) {
  if (!column.meaning.empty()) return column.meaning;
  for (const auto& [name, meaning] : kMeanings) {
    if (column.name == name) return std::string(meaning);
  }
  return {};
}

// The words of `text` in lines of at most `width` characters (a longer word cut).
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> lines(1);
  std::size_t used = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    std::string word = text.substr(start, end - start);
    start = end + 1;
    while (Characters(word) > 0) {
      const std::size_t size = Characters(word);
      const std::size_t gap = used == 0 ? 0 : 1;
      if (used + gap + size <= width) {
        lines.back() += (gap != 0 ? " " : "") + word;
        used += gap + size;
        break;
      }
      if (used > 0) {
        lines.emplace_back();
        used = 0;
        continue;
      }
      // A word wider than a line: as many characters as fit, the rest on the next line.
      std::size_t cut = 0;
      for (std::size_t n = 0; cut < word.size() && n < width; ++n) {
        ++cut;
        while (cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) ++cut;
      }
      lines.back() += word.substr(0, cut);
      lines.emplace_back();
      word.erase(0, cut);
    }
  }
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string Padded(const std::string& text, std::size_t width) {
  const std::size_t size = Characters(text);
  return text + std::string(size < width ? width - size : 0, ' ');
}

class ReportFormatter : public Formatter {
 public:
  explicit ReportFormatter(const std::vector<Column>& columns) : columns_(columns) {}
  std::string Head() const override { return {}; }
  std::string_view Separator() const override { return "\n"; }
  void Append(const Row& row, std::string* out) const override {
    std::vector<std::pair<std::size_t, std::string>> values;
    std::size_t value_width = 0;
    std::size_t name_width = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::string* text = std::get_if<std::string>(&row[i]);
      if (std::holds_alternative<std::monostate>(row[i]) || (text != nullptr && text->empty())) {
        continue;
      }
      values.emplace_back(i, ValueText(row[i], columns_[i]));
      const std::size_t size = Characters(values.back().second);
      if (size <= kValueWidth) value_width = std::max(value_width, size);
      name_width = std::max(name_width, Characters(columns_[i].name));
    }
    const Widths widths{std::min(name_width, kNameWidth), value_width};
    for (const auto& [i, value] : values) Line(columns_[i], value, widths, out);
  }
  std::string Tail() const override { return {}; }
  std::string Empty() const override { return {}; }

 private:
  // The lines of one quantity: its name, its value, its meaning wrapped in the room left.
  void Line(const Column& column, const std::string& value, const Widths& widths,
            std::string* out) const {
    const std::size_t value_width = widths.value;
    const std::size_t indent = widths.name + 2;
    std::string head = Padded(column.name, widths.name) + "  ";
    if (Characters(column.name) > widths.name) head = column.name + "\n" + std::string(indent, ' ');
    if (Characters(value) > value_width) {
      for (const std::string& line : Wrapped(value, kReportWidth - indent)) {
        *out += head + line + "\n";
        head = std::string(indent, ' ');
      }
      return;
    }
    const std::size_t meaning_at = indent + value_width + 2;
    std::vector<std::string> meaning = Wrapped(MeaningOf(column), kReportWidth - meaning_at);
    std::string first = head + Padded(value, value_width) + "  " + meaning.front();
    while (!first.empty() && first.back() == ' ') first.pop_back();
    *out += first + "\n";
    for (std::size_t k = 1; k < meaning.size(); ++k) {
      *out += std::string(meaning_at, ' ') + meaning[k] + "\n";
    }
  }

  std::vector<Column> columns_;
};

}  // namespace

std::string EngineeringText(float value, std::string_view unit) {
  const std::string shown = unit.empty() ? "" : " " + std::string(UnitShown(unit));
  if (!std::isfinite(value) || value == 0.0f || !TakesPrefix(unit)) {
    return SingleText(value) + shown;
  }
  const auto [digits, exponent] = DigitsOf(value);
  const int floor3 = exponent >= 0 ? exponent / 3 * 3 : -((-exponent + 2) / 3 * 3);
  const int power = std::clamp(floor3, -15, 12);
  const std::string sign = value < 0.0f ? "-" : "";
  return sign + PlacePoint(digits, exponent - power + 1) + " " + std::string(PrefixOf(power)) +
         std::string(UnitShown(unit));
}

std::unique_ptr<Formatter> MakeReportFormatter(const std::vector<Column>& columns) {
  return std::make_unique<ReportFormatter>(columns);
}

}  // namespace rfstage
