#include "rfstage/transistor_choice.h"

#include <limits>

#include "console/cp866.h"
#include "rfstage/name_reading.h"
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
  std::string folded;
  for (std::size_t at = 0; at < utf8.size();) {
    const long code = kit::DecodeUtf8(utf8, &at);
    AppendUtf8(static_cast<char32_t>(FoldLetter(code < 0 ? 0xFFFD : code)), &folded);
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

// The entries `item` may be read as (ReadsAs), by their whole name or, for a catalogue
// record, its type designation; each once, in the order of the list.
std::vector<std::size_t> Readings(const std::string& item, const std::vector<Choosable>& list) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const bool by_type = list[i].number != 0 && ReadsAs(item, TypeDesignation(list[i].name));
    if (ReadsAs(item, list[i].name) || by_type) found.push_back(i);
  }
  return found;
}

// The entry named `item`: the whole name exactly, then the type designation exactly, then
// the one entry it may be read as with case, look-alike letters and transliteration folded
// (with a note of the entry taken); or the reason there is none: no entry, or more than one.
bool ChooseName(const std::string& item, const std::vector<Choosable>& list,
                std::vector<std::size_t>* chosen, std::string* error,
                std::vector<std::string>* notes) {
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (pass == 1 && list[i].number == 0) continue;  // a part has no type apart
      if ((pass == 0 ? std::string_view(list[i].name) : TypeDesignation(list[i].name)) == item) {
        chosen->push_back(i);
        return true;
      }
    }
  }
  const std::vector<std::size_t> found = Readings(item, list);
  if (found.size() == 1) {
    chosen->push_back(found.front());
    if (notes != nullptr) {
      notes->push_back("--transistor: " + item + " taken as " + list[found.front()].name);
    }
    return true;
  }
  if (found.size() > 1) {
    std::string names;
    for (std::size_t k = 0; k < found.size(); ++k) {
      names += (k == 0 ? "" : k + 1 == found.size() ? " or " : ", ") + list[found[k]].name;
    }
    *error = "--transistor: \"" + item + "\" could be " + names +
             " (a Latin letter may stand for more than one Cyrillic letter); give the "
             "catalogue number or the name with its Cyrillic letters";
    return false;
  }
  *error = "--transistor: no transistor \"" + item + "\" in the catalogue" +
           (list.empty() || list.back().number != 0 ? "" : " or the parts file") +
           NearestName(item, list);
  return false;
}

}  // namespace

bool ChooseTransistors(std::string_view text, const std::vector<Choosable>& list,
                       std::vector<std::size_t>* chosen, std::string* error,
                       std::vector<std::string>* notes) {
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
                              : ChooseName(item, list, chosen, error, notes);
    if (!found) return false;
  }
  if (chosen->empty()) {
    *error = "--transistor: no transistor given";
    return false;
  }
  return true;
}

}  // namespace rfstage
