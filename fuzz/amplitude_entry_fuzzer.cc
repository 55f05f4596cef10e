// mwmult's reader of a typed amplitude: a number is finite and reads back from its own text
// as a parameter-file value; a blank line holds nothing but blanks.
#include <cmath>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "mwmult/amplitude_dialogue.h"
#include "mwmult/real_syntax.h"

using mwmult::AmplitudeEntry;
using mwmult::AmplitudeLine;
using mwmult::ParseReal;
using mwmult::ReadAmplitudeEntry;
using mwmult::ValueVerdict;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const AmplitudeEntry entry = ReadAmplitudeEntry(line);
  if (entry.kind == AmplitudeLine::Number) {
    FUZZ_CHECK(std::isfinite(entry.value), "line " + Shown(line));
    float again = 0.0f;
    FUZZ_CHECK(ParseReal(entry.text, &again) == ValueVerdict::Valid && again == entry.value,
               "line " + Shown(line) + ": number text " + Shown(entry.text));
  }
  if (entry.kind == AmplitudeLine::Blank) {
    FUZZ_CHECK(line.find_first_not_of(" \t") == std::string_view::npos, "line " + Shown(line));
  }
  return 0;
}
