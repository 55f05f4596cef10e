// The microwave numeric entry against its rules: one decimal number between blanks, or a
// blank line; Overflow beyond the single range; otherwise the nearest single.
#include <cmath>
#include <string_view>

#include "console/entry.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/oracles.h"

using kit::NumberEntry;
using kit::NumberVerdict;
using kit::ReadMicrowaveNumber;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const NumberEntry kit = ReadMicrowaveNumber(line);
  const NumberEntry rules = ExpectedMicrowaveNumber(line);
  FUZZ_CHECK(SameEntry(kit, rules),
             "line " + Shown(line) + ": kit " + Describe(kit) + ", rules " + Describe(rules));
  FUZZ_CHECK(kit.verdict != NumberVerdict::Accepted || std::isfinite(kit.value), Describe(kit));
  return 0;
}
