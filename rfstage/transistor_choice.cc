#include "rfstage/transistor_choice.h"

#include <limits>

#include "console/cp866.h"
#include "rfstage/number_text.h"
#include "rfstage/suggest.h"

namespace rfstage {

namespace {

void AppendUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// "; did you mean NAME?" for the name of the list nearest to `item`, folded alike.
std::string NearestName(const std::string& item, const std::vector<Choosable>& list) {
  std::vector<std::string> folded;  // each name, then each type designation
  for (const Choosable& entry : list) folded.push_back(FoldName(entry.name));
  for (const Choosable& entry : list) folded.push_back(FoldName(TypeDesignation(entry.name)));
  const std::string near = Nearest(FoldName(item), folded);
  for (std::size_t i = 0; i < folded.size() && !near.empty(); ++i) {
    if (folded[i] == near) return "; did you mean " + list[i % list.size()].name + "?";
  }
  return "";
}

}  // namespace

std::string_view TypeDesignation(std::string_view name) {
  const std::size_t hyphen = name.find('-');
  return hyphen == std::string_view::npos ? name : name.substr(hyphen + 1);
}

std::string FoldName(std::string_view utf8) {
  // Cyrillic capitals that look like Latin ones, and the Latin letter each is taken for.
  static constexpr struct {
    char32_t cyrillic;
    char latin;
  } kLookalikes[] = {{0x410, 'A'}, {0x412, 'B'}, {0x415, 'E'}, {0x41A, 'K'},
                     {0x41C, 'M'}, {0x41D, 'H'}, {0x41E, 'O'}, {0x420, 'P'},
                     {0x421, 'C'}, {0x422, 'T'}, {0x425, 'X'}};
  std::string folded;
  for (std::size_t at = 0; at < utf8.size();) {
    long code = kit::DecodeUtf8(utf8, &at);
    if (code < 0) code = 0xFFFD;
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    if (code >= 0x430 && code <= 0x44F) code -= 0x20;  // Cyrillic small letters
    if (code == 0x451) code = 0x401;                   // ё
    for (const auto& pair : kLookalikes) {
      if (code == static_cast<long>(pair.cyrillic)) code = pair.latin;
    }
    AppendUtf8(static_cast<char32_t>(code), &folded);
  }
  return folded;
}

namespace {

// The entry of catalogue number `item`, or the reason there is none.
bool ChooseNumber(long long number, const std::string& item, const std::vector<Choosable>& list,
                  std::vector<std::size_t>* chosen, std::string* error) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].number != 0 && list[i].number == number) {
      chosen->push_back(i);
      return true;
    }
  }
  *error = "--transistor: there is no catalogue number " + item;
  return false;
}

// The entry named `item`: the whole name first, then the type designation alone, each
// exactly and then folded; or the reason there is none.
bool ChooseName(const std::string& item, const std::vector<Choosable>& list,
                std::vector<std::size_t>* chosen, std::string* error) {
  const std::string folded = FoldName(item);
  for (int pass = 0; pass < 4; ++pass) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (pass % 2 == 1 && list[i].number == 0) continue;  // a part has no type apart
      const std::string_view name =
          pass % 2 == 0 ? std::string_view(list[i].name) : TypeDesignation(list[i].name);
      if (pass < 2 ? name == item : FoldName(name) == folded) {
        chosen->push_back(i);
        return true;
      }
    }
  }
  *error = "--transistor: no transistor \"" + item + "\" in the catalogue" +
           (list.empty() || list.back().number != 0 ? "" : " or the parts file") +
           NearestName(item, list);
  return false;
}

}  // namespace

bool ChooseTransistors(std::string_view text, const std::vector<Choosable>& list,
                       std::vector<std::size_t>* chosen, std::string* error) {
  chosen->clear();
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string item = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (item == "all") {
      for (std::size_t i = 0; i < list.size(); ++i) chosen->push_back(i);
      continue;
    }
    const auto number = ParseWhole(item, std::numeric_limits<long long>::min(),
                                   std::numeric_limits<long long>::max());
    const bool found = number ? ChooseNumber(*number, item, list, chosen, error)
                              : ChooseName(item, list, chosen, error);
    if (!found) return false;
  }
  if (chosen->empty()) {
    *error = "--transistor: no transistor given";
    return false;
  }
  return true;
}

}  // namespace rfstage
