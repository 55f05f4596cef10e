/*
 * Checks how ReadAmplitudeEntry sorts a typed line into blank, unchanged, number or one of the two
 * error kinds, with no keyboard involved.
 */
#include "mwmult/amplitude_dialogue.h"

#include <gtest/gtest.h>

using mwmult::AmplitudeEntry;
using mwmult::AmplitudeLine;
using mwmult::ReadAmplitudeEntry;

namespace {

TEST(AmplitudeEntryTest, BlankLinesAreSkipped) {
  EXPECT_EQ(ReadAmplitudeEntry("").kind, AmplitudeLine::Blank);
  EXPECT_EQ(ReadAmplitudeEntry("  \t ").kind, AmplitudeLine::Blank);
}

TEST(AmplitudeEntryTest, TheNumberEndsAtABlankCommaSlashOrLineEnd) {
  struct Case {
    const char* line;
    float value;
  };
  // 9D-1 and 9-1 both read as 0.9, so an exponent may have a D or no letter at all. A plain 0 is
  // still a Number: the reader does not judge whether the amplitude is usable.
  for (const Case& c :
       {Case{"0.9", 0.9f}, Case{"  0.9", 0.9f}, Case{"0.9 rest ignored", 0.9f}, Case{"0.9,2", 0.9f},
        Case{"0.9/x", 0.9f}, Case{"\t9D-1", 0.9f}, Case{"9-1", 0.9f}, Case{"0", 0.0f}}) {
    const AmplitudeEntry entry = ReadAmplitudeEntry(c.line);
    EXPECT_EQ(entry.kind, AmplitudeLine::Number) << c.line;
    EXPECT_EQ(entry.value, c.value) << c.line;
  }
}

TEST(AmplitudeEntryTest, ACommaOrSlashFirstLeavesTheAmplitude) {
  for (const char* line : {",", "/", "  ,", " / 5", ",5"}) {
    EXPECT_EQ(ReadAmplitudeEntry(line).kind, AmplitudeLine::Unchanged) << line;
  }
}

TEST(AmplitudeEntryTest, OtherTextIsNotANumber) {
  const AmplitudeEntry entry = ReadAmplitudeEntry(" abc def");
  EXPECT_EQ(entry.kind, AmplitudeLine::NotANumber);
  EXPECT_EQ(entry.text, "abc");
  // The x does not end a number, so 0.9x is parsed whole and refused.
  EXPECT_EQ(ReadAmplitudeEntry("0.9x").kind, AmplitudeLine::NotANumber);
  // Well formed, but above the single-precision maximum of about 3.4E38.
  EXPECT_EQ(ReadAmplitudeEntry("1E39").kind, AmplitudeLine::OutOfRange);
}

}  // namespace
