// The HF text entry against its rules: the first item of the line, a quoted text or all up
// to the first comma; never refused.
#include <string_view>

#include "console/entry.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/oracles.h"

using kit::ReadHighFrequencyText;
using kit::TextEntry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const TextEntry kit = ReadHighFrequencyText(line);
  const TextEntry rules = ExpectedHighFrequencyText(line);
  FUZZ_CHECK(kit.accepted, "line " + Shown(line) + " refused");
  FUZZ_CHECK(kit.text == rules.text,
             "line " + Shown(line) + ": kit " + Shown(kit.text) + ", rules " + Shown(rules.text));
  return 0;
}
