// Every number display of the kit for one single (the first four bytes, little-endian): the
// same text as the reference, within its width and characters, and read back by the
// numeric entry as the stored value rounded to the digits shown.
#include <bit>
#include <cstring>
#include <string>

#include "console/number_display.h"
#include "fuzz/display_properties.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/oracles.h"
#include "tests/exhaustive/exact_expansion.h"
#include "tests/exhaustive/reference_displays.h"

using kit::HighFrequencyDisplay;
using kit::MicrowaveDisplay;
using kit::NumberEntry;
using kit::NumberVerdict;
using kit::PictureDisplay;

namespace {

constexpr std::string_view kNumberCharacters = "0123456789.E+-";

// Takes the single both as its bits, from which the reference text and the rounding are worked
// out, and as the float the kit prints, so the expected text does not pass through the kit's own
// formatting.
void CheckMicrowave(std::uint32_t bits, float x) {
  const std::string shown = MicrowaveDisplay(x);
  const std::string what = PatternText(bits) + " shown " + Shown(shown);
  FUZZ_CHECK(shown == ReferenceMicrowave(bits),
             what + ", rules " + Shown(ReferenceMicrowave(bits)));
  // Three characters are the least possible: the sign position, one digit and the closing blank.
  // The length comes first because the indexing and substr below rely on it.
  FUZZ_CHECK(shown.size() >= 3 && shown.size() <= 14, what);
  FUZZ_CHECK((shown[0] == ' ' || shown[0] == '-') && shown.back() == ' ', what);
  FUZZ_CHECK(OnlyOf(shown.substr(1, shown.size() - 2), kNumberCharacters), what);
  const NumberEntry back = ReadBack(shown, false);
  // Seven digits do not tell every single apart (that takes nine), so the text is compared with x
  // rounded to seven digits, not with x itself.
  const NumberEntry rounded = Rounded(RoundedDecimalText(bits, 7));
  FUZZ_CHECK(SameReading(back, rounded),
             what + " reads back as " + Describe(back) + ", not " + Describe(rounded));
}

void CheckHighFrequency(std::uint32_t bits, float x) {
  const std::string shown = HighFrequencyDisplay(x);
  const std::string what = PatternText(bits) + " shown " + Shown(shown);
  FUZZ_CHECK(shown == ReferenceHighFrequency(bits),
             what + ", rules " + Shown(ReferenceHighFrequency(bits)));
  // The upper limit is wider than the microwave one because up to sixteen digits are shown here.
  FUZZ_CHECK(shown.size() >= 3 && shown.size() <= 24, what);
  FUZZ_CHECK((shown[0] == ' ' || shown[0] == '-') && shown.back() == ' ', what);
  FUZZ_CHECK(OnlyOf(shown.substr(1, shown.size() - 2), kNumberCharacters), what);
  // Sixteen digits tell every single apart: the value read back is the stored one.
  const NumberEntry back = ReadBack(shown, true);
  const NumberEntry stored{NumberVerdict::Accepted, x};
  FUZZ_CHECK(SameReading(back, stored), what + " reads back as " + Describe(back));
}

void CheckFixedField(std::uint32_t bits, float x) {
  const std::string shown = PictureDisplay("##.#", {x});
  const std::string what = PatternText(bits) + " in ##.# " + Shown(shown);
  FUZZ_CHECK(shown == ReferenceFixedField(bits),
             what + ", rules " + Shown(ReferenceFixedField(bits)));
  // The picture ##.# is four characters wide. A longer text passes only if it starts with "%", the
  // mark of a number that does not fit.
  FUZZ_CHECK(shown.size() == 4 || (shown[0] == '%' && shown.size() <= 10), what);
  FUZZ_CHECK(OnlyOf(shown, " %0123456789.E+-"), what);
  const bool exponent = shown.find('E') != std::string::npos;
  const NumberEntry back = ReadBack(shown, false);
  // The form shown decides the rounding: with an E, two significant digits; otherwise one decimal,
  // so 12.34 must read back as 12.3.
  const NumberEntry rounded =
      Rounded(exponent ? RoundedDecimalText(bits, 2) : RoundedToDecimalsText(bits, 1));
  FUZZ_CHECK(SameReading(back, rounded),
             what + " reads back as " + Describe(back) + ", not " + Describe(rounded));
}

void CheckExponentField(std::uint32_t bits, float x) {
  const std::string shown = PictureDisplay("##.#^^^^", {x});
  const std::string what = PatternText(bits) + " in ##.#^^^^ " + Shown(shown);
  FUZZ_CHECK(shown == ReferenceExponentField(bits),
             what + ", rules " + Shown(ReferenceExponentField(bits)));
  // Two positions, the point, one decimal and four for ^^^^ make eight, which puts the point at
  // index 2 and the E at index 4.
  FUZZ_CHECK(shown.size() == 8 && shown[2] == '.' && shown[4] == 'E', what);
  FUZZ_CHECK(OnlyOf(shown, " 0123456789.E+-"), what);
  const NumberEntry back = ReadBack(shown, false);
  // One of the two leading positions is kept for the sign, leaving one digit on each side of the
  // point: 1234 is compared as 1200.
  const NumberEntry rounded = Rounded(RoundedDecimalText(bits, 2));
  FUZZ_CHECK(SameReading(back, rounded),
             what + " reads back as " + Describe(back) + ", not " + Describe(rounded));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Inputs shorter than four bytes are filled up with zeros, so the single byte 01 gives the
  // pattern 0x00000001.
  std::uint8_t bytes[4] = {0, 0, 0, 0};
  std::memcpy(bytes, data, std::min<std::size_t>(size, 4));
  // The top byte is widened to unsigned before its shift, as a value of 0x80 or more would
  // otherwise reach the sign bit of an int.
  const std::uint32_t bits =
      bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  if (IsInfOrNaN(bits)) return 0;  // stored quantities never hold them
  const float x = std::bit_cast<float>(bits);
  CheckMicrowave(bits, x);
  CheckHighFrequency(bits, x);
  CheckFixedField(bits, x);
  CheckExponentField(bits, x);
  return 0;
}
