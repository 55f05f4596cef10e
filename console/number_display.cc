#include "console/number_display.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "console/decimal.h"

namespace kit {

namespace {

/// The digits of d in plain positional form, without a zero before the point
/// ("1234567", "3.2", ".06").
std::string PlainForm(const DecimalDigits& d) {
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent >= n) return d.digits + std::string(static_cast<std::size_t>(d.exponent - n), '0');
  if (d.exponent > 0) {
    return d.digits.substr(0, static_cast<std::size_t>(d.exponent)) + "." +
           d.digits.substr(static_cast<std::size_t>(d.exponent));
  }
  return "." + std::string(static_cast<std::size_t>(-d.exponent), '0') + d.digits;
}

/// The exponent of a display: its sign and at least `width` digits.
std::string ExponentText(int exponent, int width) {
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  }
  return (exponent < 0 ? "-" : "+") + digits;
}

/// The digits of d as d1.d2d3...E±xx (the point only when there are more digits).
std::string ExponentForm(const DecimalDigits& d, int exponent_width) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  return text + "E" + ExponentText(d.exponent - 1, exponent_width);
}

std::string SignPosition(float x) { return x < 0.0f ? "-" : " "; }

}  // namespace

std::string MicrowaveDisplay(float x) {
  if (x == 0.0f) return " 0 ";
  const DecimalDigits d = RoundSignificant(ExactDecimal(x), 7, Tie::AwayFromZero);
  const int n = static_cast<int>(d.digits.size());
  const bool fixed = d.exponent <= 7 && d.exponent - n >= -7;
  return SignPosition(x) + (fixed ? PlainForm(d) : ExponentForm(d, 2)) + " ";
}

std::string HighFrequencyDisplay(float x) {
  if (x == 0.0f) return " 0 ";
  const float magnitude = std::fabs(x);
  DecimalDigits d = ExactDecimal(x);
  const bool whole = magnitude < 1e16f && std::floor(magnitude) == magnitude;
  if (!whole) d = RoundSignificant(d, 16, Tie::ToEven);
  const bool plain = whole || (magnitude >= 0.1f && magnitude < 1e16f);
  return SignPosition(x) + (plain ? PlainForm(d) : ExponentForm(d, 3)) + " ";
}

namespace {

/// One numeric field of a picture.
struct PictureField {
  int before = 0;         ///< "#" positions before the point
  bool point = false;     ///< the field has a decimal point
  int after = 0;          ///< "#" positions after the point
  bool exponent = false;  ///< "^^^^" follows
};

/// Whether a field starts at picture[at].
bool FieldStartsAt(std::string_view picture, std::size_t at) {
  if (picture[at] == '#') return true;
  return picture[at] == '.' && at + 1 < picture.size() && picture[at + 1] == '#';
}

/// Reads the field that starts at picture[*at], advancing *at past it.
PictureField ReadField(std::string_view picture, std::size_t* at) {
  PictureField field;
  for (; *at < picture.size() && picture[*at] == '#'; ++*at) ++field.before;
  if (*at < picture.size() && picture[*at] == '.') {
    field.point = true;
    for (++*at; *at < picture.size() && picture[*at] == '#'; ++*at) ++field.after;
  }
  if (picture.substr(*at, 4) == "^^^^") {
    field.exponent = true;
    *at += 4;
  }
  return field;
}

/// The digits of d (rounded to `decimals`) padded with zeros up to `count` digits.
std::string PaddedDigits(const DecimalDigits& d, std::size_t count) {
  std::string digits = d.digits;
  digits.resize(count, '0');
  return digits;
}

/// A number in a "^^^^" field: one position before the point kept for the sign, and at
/// least one digit before the point (a one-position field gives its sign position to it).
std::string ExponentField(const PictureField& field, float x) {
  const int leading = field.before > 1 ? field.before - 1 : 1;
  const int significant = std::max(1, leading + field.after);
  const DecimalDigits d = RoundSignificant(ExactDecimal(x), significant, Tie::AwayFromZero);
  const std::string digits = PaddedDigits(d, static_cast<std::size_t>(significant));
  const int exponent = d.digits.empty() ? 0 : d.exponent - leading;
  std::string text = x < 0.0f && !d.digits.empty() ? "-" : (field.before > 1 ? " " : "");
  text += digits.substr(0, static_cast<std::size_t>(leading));
  if (field.point) text += ".";
  text += digits.substr(static_cast<std::size_t>(leading));
  return text + "E" + ExponentText(exponent, 2);
}

/// A number in a fixed field, right-aligned; "%" and a wider or exponent form on overflow.
std::string FixedField(const PictureField& field, float x) {
  const DecimalDigits d = RoundDecimals(ExactDecimal(x), field.after, Tie::AwayFromZero);
  const bool negative = x < 0.0f && !d.digits.empty();
  DecimalDigits positional = d;  // digits from the first position after or before the point
  positional.digits.insert(0, static_cast<std::size_t>(std::max(-d.exponent, 0)), '0');
  const std::string all =
      PaddedDigits(positional, static_cast<std::size_t>(std::max(d.exponent, 0) + field.after));
  std::string whole = all.substr(0, static_cast<std::size_t>(std::max(d.exponent, 0)));
  const std::string fraction = all.substr(whole.size());
  const int sign = negative ? 1 : 0;
  if (whole.empty() && sign + 1 <= field.before) whole = "0";
  const int extra = sign + static_cast<int>(whole.size()) - field.before;
  if (extra > 4) {
    PictureField wide = field;
    wide.exponent = true;
    return "%" + ExponentField(wide, x);
  }
  std::string text = (negative ? "-" : "") + whole + (field.point ? "." : "") + fraction;
  if (extra > 0) return "%" + text;
  const int width = field.before + (field.point ? 1 : 0) + field.after;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

std::string PictureDisplay(std::string_view picture, std::initializer_list<float> numbers) {
  std::string out;
  std::size_t at = 0;
  bool has_field = false;
  for (std::size_t i = 0; i < picture.size(); ++i)
    has_field = has_field || FieldStartsAt(picture, i);
  if (!has_field) return std::string(picture);
  for (float x : numbers) {
    if (at >= picture.size()) at = 0;
    while (!FieldStartsAt(picture, at)) {
      out += picture[at++];
      if (at >= picture.size()) at = 0;
    }
    const PictureField field = ReadField(picture, &at);
    out += field.exponent ? ExponentField(field, x) : FixedField(field, x);
  }
  while (at < picture.size() && !FieldStartsAt(picture, at)) out += picture[at++];
  return out;
}

}  // namespace kit
