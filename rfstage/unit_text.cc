#include "rfstage/unit_text.h"

#include <algorithm>
#include <array>
#include <optional>

namespace rfstage {

namespace {

// The exponent's magnitude is held here: far beyond every single, so nothing read changes.
constexpr long long kExponentCap = 1'000'000'000;

struct Prefix {
  std::string_view text;  // "k", "µ"
  int exponent;           // its power of ten
};

constexpr std::array<Prefix, 11> kPrefixes = {{{"f", -15},
                                               {"p", -12},
                                               {"n", -9},
                                               {"u", -6},
                                               {"\u00b5", -6},  // the micro sign
                                               {"\u03bc", -6},  // the Greek small mu
                                               {"m", -3},
                                               {"k", 3},
                                               {"M", 6},
                                               {"G", 9},
                                               {"T", 12}}};

struct Spelling {
  kit::Unit unit;
  std::string_view text;
};

// Every spelling of every unit; the first of a unit is its symbol.
constexpr std::array<Spelling, 16> kSpellings = {{{kit::Unit::kHertz, "Hz"},
                                                  {kit::Unit::kWatt, "W"},
                                                  {kit::Unit::kVolt, "V"},
                                                  {kit::Unit::kAmpere, "A"},
                                                  {kit::Unit::kOhm, "Ohm"},
                                                  {kit::Unit::kOhm, "ohm"},
                                                  {kit::Unit::kOhm, "\u03a9"},
                                                  {kit::Unit::kFarad, "F"},
                                                  {kit::Unit::kHenry, "H"},
                                                  {kit::Unit::kSiemens, "S"},
                                                  {kit::Unit::kDegree, "deg"},
                                                  {kit::Unit::kDegree, "\u00b0"},
                                                  {kit::Unit::kCelsius, "C"},
                                                  {kit::Unit::kCelsius, "degC"},
                                                  {kit::Unit::kCelsius, "\u00b0C"},
                                                  {kit::Unit::kNone, ""}}};

// The prefixes as a refusal lists them.
constexpr std::string_view kPrefixList = "f p n u \u00b5 m k M G T";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t DigitsFrom(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// Where the decimal number at the start of `text` ends, and where its exponent starts
// (npos for none); the end is 0 when no digit stands there.
struct NumberEnd {
  std::size_t end = 0;
  std::size_t exponent = std::string_view::npos;
};

NumberEnd EndOfNumber(std::string_view text) {
  std::size_t at = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  const std::size_t integer_end = DigitsFrom(text, at);
  std::size_t end = integer_end;
  bool digits = integer_end > at;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fraction_end = DigitsFrom(text, end + 1);
    digits = digits || fraction_end > end + 1;
    end = fraction_end;
  }
  if (!digits) return {};
  NumberEnd number{end, std::string_view::npos};
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t sign = end + 1;
    if (sign < text.size() && (text[sign] == '+' || text[sign] == '-')) ++sign;
    const std::size_t exponent_end = DigitsFrom(text, sign);
    if (exponent_end > sign) number = {exponent_end, end};
  }
  return number;
}

// The unit a suffix spells on its own, if any.
std::optional<kit::Unit> UnitSpelled(std::string_view suffix) {
  for (const Spelling& spelling : kSpellings) {
    if (!spelling.text.empty() && spelling.text == suffix) return spelling.unit;
  }
  return std::nullopt;
}

bool SpellsUnit(std::string_view suffix, kit::Unit unit) {
  return std::any_of(kSpellings.begin(), kSpellings.end(), [&](const Spelling& spelling) {
    return spelling.unit == unit && spelling.text == suffix;
  });
}

// The power of ten of a suffix that is a prefix and then `unit` (or nothing); nothing else.
std::optional<int> PrefixExponent(std::string_view suffix, kit::Unit unit) {
  if (SpellsUnit(suffix, unit)) return 0;
  for (const Prefix& prefix : kPrefixes) {
    if (suffix.substr(0, prefix.text.size()) == prefix.text &&
        (suffix.size() == prefix.text.size() ||
         SpellsUnit(suffix.substr(prefix.text.size()), unit))) {
      return prefix.exponent;
    }
  }
  return std::nullopt;
}

// The unit a suffix names, with or without a prefix; nothing when it names none.
std::optional<kit::Unit> UnitNamed(std::string_view suffix) {
  if (const std::optional<kit::Unit> unit = UnitSpelled(suffix)) return unit;
  for (const Prefix& prefix : kPrefixes) {
    if (suffix.substr(0, prefix.text.size()) != prefix.text) continue;
    if (const std::optional<kit::Unit> unit = UnitSpelled(suffix.substr(prefix.text.size()))) {
      return unit;
    }
  }
  return std::nullopt;
}

// The reason a suffix is refused.
std::string Refusal(std::string_view suffix, kit::Unit unit) {
  const std::string symbol(UnitSymbol(unit));
  const std::optional<kit::Unit> named = UnitNamed(suffix);
  if (named && unit == kit::Unit::kNone) {
    return "is in " + std::string(UnitSymbol(*named)) + "; this quantity has no unit";
  }
  if (named) return "is in " + std::string(UnitSymbol(*named)) + ", not in " + symbol;
  if (unit == kit::Unit::kNone) {
    return "is not a number: \"" + std::string(suffix) + "\" is not an SI prefix (" +
           std::string(kPrefixList) + ")";
  }
  return "is not a number in " + symbol + ": \"" + std::string(suffix) + "\" is not " + symbol +
         " after an SI prefix (" + std::string(kPrefixList) + "; m milli, M mega)";
}

// Whether a suffix is one to judge as a prefix and a unit: letters (or µ, μ, Ω, °) alone,
// the first not the exponent's e. Anything else is not a number, as without units.
bool LooksLikeUnit(std::string_view suffix) {
  if (suffix.front() == 'e' || suffix.front() == 'E') return false;
  for (std::size_t i = 0; i < suffix.size();) {
    const unsigned char c = static_cast<unsigned char>(suffix[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      ++i;
      continue;
    }
    const std::string_view rest = suffix.substr(i);
    if (!rest.starts_with("\u00b5") && !rest.starts_with("\u03bc") && !rest.starts_with("\u03a9") &&
        !rest.starts_with("\u00b0")) {
      return false;
    }
    i += 2;  // each of them is two bytes of UTF-8
  }
  return true;
}

// The decimal text with `shift` added to its exponent.
std::string Shifted(std::string_view number, const NumberEnd& end, int shift) {
  if (shift == 0) return std::string(number);
  long long exponent = 0;
  std::string_view mantissa = number;
  if (end.exponent != std::string_view::npos) {
    mantissa = number.substr(0, end.exponent);
    std::string_view digits = number.substr(end.exponent + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
      digits.remove_prefix(1);
    }
    for (const char c : digits) exponent = std::min(kExponentCap, exponent * 10 + (c - '0'));
    if (negative) exponent = -exponent;
  }
  return std::string(mantissa) + "e" + std::to_string(exponent + shift);
}

}  // namespace

std::string ScaledDecimal(std::string_view decimal, int power) {
  return Shifted(decimal, EndOfNumber(decimal), power);
}

std::string_view UnitSymbol(kit::Unit unit) {
  for (const Spelling& spelling : kSpellings) {
    if (spelling.unit == unit) return spelling.text;
  }
  return "";
}

UnitReading TakeUnit(std::string_view text, kit::Unit unit) {
  const NumberEnd end = EndOfNumber(text);
  if (end.end == 0 || end.end == text.size()) return {std::string(text), {}};
  const std::string_view suffix = text.substr(end.end);
  const std::optional<int> exponent = PrefixExponent(suffix, unit);
  if (!exponent) {
    if (!LooksLikeUnit(suffix)) return {std::string(text), {}};
    return {{}, Refusal(suffix, unit)};
  }
  return {Shifted(text.substr(0, end.end), end, *exponent), {}};
}

}  // namespace rfstage
