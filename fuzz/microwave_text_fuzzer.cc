// The microwave text entry against its rules: a quoted text, or the text up to a comma with
// its trailing blanks removed; anything after the text refuses the line.
#include <string_view>

#include "console/entry.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/oracles.h"

using kit::ReadMicrowaveText;
using kit::TextEntry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const TextEntry kit = ReadMicrowaveText(line);
  const TextEntry rules = ExpectedMicrowaveText(line);
  FUZZ_CHECK(kit.accepted == rules.accepted && (!kit.accepted || kit.text == rules.text),
             "line " + Shown(line) + ": kit " + (kit.accepted ? Shown(kit.text) : "refused") +
                 ", rules " + (rules.accepted ? Shown(rules.text) : "refused"));
  FUZZ_CHECK(kit.text.size() <= line.size(), Shown(kit.text));
  return 0;
}
