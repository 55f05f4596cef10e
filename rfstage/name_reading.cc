#include "rfstage/name_reading.h"

#include <string>

#include "console/cp866.h"

namespace rfstage {

namespace {

// Cyrillic capitals that look like Latin ones, and the Latin letter each is taken for.
constexpr struct {
  char32_t cyrillic;
  char latin;
} kLookalikes[] = {{0x410, 'A'}, {0x412, 'B'}, {0x415, 'E'}, {0x41A, 'K'},
                   {0x41C, 'M'}, {0x41D, 'H'}, {0x41E, 'O'}, {0x420, 'P'},
                   {0x421, 'C'}, {0x422, 'T'}, {0x425, 'X'}};

// Latin capitals that transliterate a Cyrillic capital other than their look-alike: the
// letters of the catalogues' type suffixes (А to Д), and the letter each stands for.
constexpr struct {
  char latin;
  char32_t cyrillic;
} kTransliterations[] = {{'B', 0x411}, {'V', 0x412}, {'G', 0x413}, {'D', 0x414}};

long Upper(long code) {
  if (code >= 'a' && code <= 'z') return code - ('a' - 'A');
  if (code >= 0x430 && code <= 0x44F) return code - 0x20;  // Cyrillic small letters
  if (code == 0x451) return 0x401;                         // ё
  return code;
}

// The code points of a UTF-8 text, a malformed sequence as U+FFFD.
std::u32string CodePoints(std::string_view utf8) {
  std::u32string codes;
  for (std::size_t at = 0; at < utf8.size();) {
    const long code = kit::DecodeUtf8(utf8, &at);
    codes += static_cast<char32_t>(code < 0 ? 0xFFFD : code);
  }
  return codes;
}

// Whether the typed character `typed` may stand for the name's character `name`.
bool ReadsLetterAs(long typed, long name) {
  const long folded_name = FoldLetter(name);
  if (FoldLetter(typed) == folded_name) return true;
  for (const auto& pair : kTransliterations) {
    if (Upper(typed) == pair.latin && FoldLetter(static_cast<long>(pair.cyrillic)) == folded_name)
      return true;
  }
  return false;
}

}  // namespace

long FoldLetter(long code) {
  code = Upper(code);
  for (const auto& pair : kLookalikes) {
    if (code == static_cast<long>(pair.cyrillic)) return pair.latin;
  }
  return code;
}

bool ReadsAs(std::string_view typed, std::string_view name) {
  const std::u32string a = CodePoints(typed);
  const std::u32string b = CodePoints(name);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!ReadsLetterAs(static_cast<long>(a[i]), static_cast<long>(b[i]))) return false;
  }
  return true;
}

}  // namespace rfstage
