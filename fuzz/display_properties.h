// Properties shared by the display targets: a display's width and characters, and what the
// numeric entry reads back from it.
#ifndef FUZZ_DISPLAY_PROPERTIES_H_
#define FUZZ_DISPLAY_PROPERTIES_H_

#include <cstdint>
#include <string>
#include <string_view>

/// Whether every character of text is one of `allowed`.
bool OnlyOf(std::string_view text, std::string_view allowed);

#include "console/entry.h"

/// What the numeric entry reads from a display (a leading "%" dropped).
kit::NumberEntry ReadBack(const std::string& display, bool high_frequency);

/// What the microwave entry reads from the decimal text of a rounded value: the value the
/// display stands for (Overflow when rounding took it past the largest single).
kit::NumberEntry Rounded(const std::string& decimal);

/// Whether two readings agree (+0 and -0 count as one number).
bool SameReading(const kit::NumberEntry& a, const kit::NumberEntry& b);

/// A pattern and its value for messages: "0x3F800000 (1)".
std::string PatternText(std::uint32_t bits);

#endif  // FUZZ_DISPLAY_PROPERTIES_H_
