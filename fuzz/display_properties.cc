/*
 * Helpers for comparing what a display shows with what the numeric entry reads from it. ReadBack
 * takes the displayed text through one of the two kit readers, while Rounded gets its reading from
 * the oracle. SameReading then compares two such results.
 */
#include "fuzz/display_properties.h"

#include <bit>
#include <cstdio>

#include "fuzz/fuzz_check.h"
#include "fuzz/oracles.h"

using kit::NumberEntry;
using kit::NumberVerdict;
using kit::ReadHighFrequencyNumber;
using kit::ReadMicrowaveNumber;

bool OnlyOf(std::string_view text, std::string_view allowed) {
  return text.find_first_not_of(allowed) == std::string_view::npos;
}

NumberEntry ReadBack(const std::string& display, bool high_frequency) {
  const std::string number = !display.empty() && display[0] == '%' ? display.substr(1) : display;
  return high_frequency ? ReadHighFrequencyNumber(number) : ReadMicrowaveNumber(number);
}

NumberEntry Rounded(const std::string& decimal) { return ExpectedMicrowaveNumber(decimal); }

bool SameReading(const NumberEntry& a, const NumberEntry& b) {
  if (a.verdict != b.verdict) return false;
  // Without an accepted number the equal verdicts decide alone, and the values are not looked at.
  if (a.verdict != NumberVerdict::Accepted) return true;
  return a.value == b.value && (a.value == 0.0f || std::bit_cast<std::uint32_t>(a.value) ==
                                                       std::bit_cast<std::uint32_t>(b.value));
}

std::string PatternText(std::uint32_t bits) {
  // Nine significant digits tell any two finite singles apart, and the longest text stays well
  // under 48 bytes.
  char text[48];
  std::snprintf(text, sizeof text, "0x%08X (%.9g)", bits,
                static_cast<double>(std::bit_cast<float>(bits)));
  return text;
}
