// The picture print. Three numbers go through the programs' own picture and must give the
// reference fields. Then a picture of one to three fields of other shapes is built from the
// input: each field keeps its width (or starts with "%"), reads back as its number rounded
// to the field's digits, and the whole print is its fields in turn. The rest of the input is
// printed as a picture of its own, which must simply not fail.
#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "console/number_display.h"
#include "fuzz/display_properties.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/oracles.h"
#include "tests/exhaustive/exact_expansion.h"
#include "tests/exhaustive/reference_displays.h"

using kit::NumberEntry;
using kit::PictureDisplay;

namespace {

/// The input read front to back; zeros once it is used up.
struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::uint32_t Word() {
    return Byte() | (Byte() << 8) | (Byte() << 16) | (static_cast<std::uint32_t>(Byte()) << 24);
  }
};

/// One field of a built picture and the literal in front of it.
struct Field {
  std::string literal;
  int before = 0, after = 0;
  bool point = false, exponent = false;
  std::string Text() const {
    return std::string(static_cast<std::size_t>(before), '#') + (point ? "." : "") +
           std::string(static_cast<std::size_t>(after), '#') + (exponent ? "^^^^" : "");
  }
};

std::string Literal(std::uint8_t b, bool at_least_one) {
  const std::size_t count = (b & 3u) + (at_least_one ? 1 : 0);
  return std::string(count, " x-:"[(b >> 2) & 3]);
}

/// A field with at least one digit position; an exponent field also has its sign position.
Field MakeField(std::uint8_t shape, std::uint8_t literal, bool first) {
  Field f;
  f.literal = Literal(literal, !first);  // fields never touch: "##" then ".#" would be one field
  f.before = shape & 7;
  f.after = (shape >> 3) & 3;
  f.point = f.after > 0 || ((shape >> 5) & 1) != 0;
  f.exponent = ((shape >> 6) & 1) != 0;
  if (f.exponent && f.before < 2) f.before = 2;  // the sign's position and a digit
  if (!f.exponent && f.before + f.after == 0) f.before = 1;
  return f;
}

std::string Print(const std::string& picture, const std::vector<float>& n) {
  switch (n.size()) {
    case 1: return PictureDisplay(picture, {n[0]});
    case 2: return PictureDisplay(picture, {n[0], n[1]});
    case 3: return PictureDisplay(picture, {n[0], n[1], n[2]});
    default: return PictureDisplay(picture, {n[0], n[1], n[2], n[3]});
  }
}

void CheckProgramsPicture(const std::vector<std::uint32_t>& bits, const std::vector<float>& n) {
  const std::string row = PictureDisplay("   ##.#^^^^    ##.#     ##.#", {n[0], n[1], n[2]});
  const std::string rules = "   " + ReferenceExponentField(bits[0]) + "    " +
                            ReferenceFixedField(bits[1]) + "     " + ReferenceFixedField(bits[2]);
  FUZZ_CHECK(row == rules, PatternText(bits[0]) + " " + PatternText(bits[1]) + " " +
                               PatternText(bits[2]) + ": " + Shown(row) + ", rules " +
                               Shown(rules));
}

/// One field printed on its own: its literal, then its number within the field's rules.
std::string CheckField(const Field& f, std::uint32_t bits, float x) {
  const std::string out = PictureDisplay(f.literal + f.Text(), {x});
  const std::string what =
      "field " + Shown(f.literal + f.Text()) + " " + PatternText(bits) + ": " + Shown(out);
  FUZZ_CHECK(out.compare(0, f.literal.size(), f.literal) == 0, what);
  const std::string text = out.substr(f.literal.size());
  const std::size_t width =
      static_cast<std::size_t>(f.before + (f.point ? 1 : 0) + f.after + (f.exponent ? 4 : 0));
  FUZZ_CHECK(text.size() == width || (!f.exponent && !text.empty() && text[0] == '%'), what);
  FUZZ_CHECK(OnlyOf(text, " %0123456789.E+-"), what);
  const bool exponent_form = text.find('E') != std::string::npos;
  FUZZ_CHECK(exponent_form == f.exponent || text[0] == '%', what);
  // An exponent form stands for the number rounded to the digits it shows.
  const std::string mantissa = text.substr(0, text.find('E'));
  const int significant =
      static_cast<int>(std::count_if(mantissa.begin(), mantissa.end(), ::isdigit));
  const NumberEntry rounded = Rounded(exponent_form ? RoundedDecimalText(bits, significant)
                                                    : RoundedToDecimalsText(bits, f.after));
  const NumberEntry back = ReadBack(text, false);
  FUZZ_CHECK(SameReading(back, rounded),
             what + " reads back as " + Describe(back) + ", not " + Describe(rounded));
  return out;
}

void CheckBuiltPicture(Input& in, const std::vector<std::uint32_t>& bits,
                       const std::vector<float>& n) {
  const std::uint8_t plan = in.Byte();
  const std::size_t count = 1 + plan % 3;
  std::string picture, expected;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t shape = in.Byte();
    const Field f = MakeField(shape, in.Byte(), i == 0);
    picture += f.literal + f.Text();
    expected += CheckField(f, bits[i], n[i]);
  }
  const std::string trailing = Literal(in.Byte(), false);
  picture += trailing;
  expected += trailing;
  const std::vector<float> numbers(n.begin(), n.begin() + static_cast<long>(count));
  const std::string out = Print(picture, numbers);
  FUZZ_CHECK(out == expected,
             "picture " + Shown(picture) + ": " + Shown(out) + ", fields " + Shown(expected));
  // One number more than fields: the picture starts again from its first character.
  std::vector<float> more = numbers;
  more.push_back(n[3]);
  const std::string again = Print(picture, more);
  FUZZ_CHECK(again.compare(0, out.size(), out) == 0,
             "picture " + Shown(picture) + " again: " + Shown(again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  std::vector<std::uint32_t> bits;
  std::vector<float> n;
  for (int i = 0; i < 4; ++i) {
    bits.push_back(in.Word());
    if (IsInfOrNaN(bits.back())) return 0;  // stored quantities never hold them
    n.push_back(std::bit_cast<float>(bits.back()));
  }
  CheckProgramsPicture(bits, n);
  CheckBuiltPicture(in, bits, n);
  const std::string free_picture(reinterpret_cast<const char*>(data) + in.at, size - in.at);
  const std::string out = Print(free_picture, {n[0], n[1], n[2]});
  FUZZ_CHECK(out.size() <= 3 * free_picture.size() + 3 * 400 + 16, Shown(free_picture));
  return 0;
}
