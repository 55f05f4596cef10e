// The HF numeric entry against its rules: the first item of the line (a decimal number, or
// an &H, &O, &Q, &B integer rounded to the nearest single), 0 when there is none.
#include <cmath>
#include <string_view>

#include "console/entry.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/oracles.h"

using kit::NumberEntry;
using kit::NumberVerdict;
using kit::ReadHighFrequencyNumber;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const NumberEntry kit = ReadHighFrequencyNumber(line);
  const NumberEntry rules = ExpectedHighFrequencyNumber(line);
  FUZZ_CHECK(SameEntry(kit, rules),
             "line " + Shown(line) + ": kit " + Describe(kit) + ", rules " + Describe(rules));
  FUZZ_CHECK(kit.verdict != NumberVerdict::Refused, "line " + Shown(line) + " refused");
  FUZZ_CHECK(kit.verdict != NumberVerdict::Accepted || std::isfinite(kit.value), Describe(kit));
  return 0;
}
