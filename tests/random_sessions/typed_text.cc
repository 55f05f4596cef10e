/*
 * Makes the lines typed into a session, from plausible numbers to garbage. Quantity and Number
 * work out a mantissa and a power of ten and leave the notation to Spelled; the other public
 * generators add menu answers, numeric limits, malformed text, control bytes, high bytes and great
 * lengths, and AnyLine picks among them by weight. Everything is drawn from the caller's Dice, so
 * the order of draws decides what a seed means. No generator puts a line feed into its text, since
 * that would split one typed line into two.
 */
#include "tests/random_sessions/typed_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/cp866.h"
#include "console/encoding.h"

using kit::ToTerminal;
using kit::operator""_cp866;

namespace {

// Letters, digits and punctuation of random text: no "n" or "N", so no "inf" or "nan".
constexpr char kTextCharacters[] =
    "abcdefghijklmopqrstuvwxyzABCDEFGHIJKLMOPQRSTUVWXYZ0123456789 .,;:!?-+*/=()&\"'#%";

std::string Digits(Dice& dice, std::size_t count) {
  std::string digits;
  for (std::size_t i = 0; i < count; ++i) digits.push_back(static_cast<char>('0' + dice.Below(10)));
  return digits;
}

/// Puts blanks or tabs around a text now and then.
std::string Padded(Dice& dice, std::string text) {
  if (dice.Chance(0.08))
    text = std::string(dice.Below(4) + 1, dice.Chance(0.7) ? ' ' : '\t') + text;
  if (dice.Chance(0.08)) text += std::string(dice.Below(4) + 1, ' ');
  return text;
}

std::string SignOf(Dice& dice, double negative) {
  if (dice.Chance(negative)) return "-";
  return dice.Chance(0.03) ? "+" : "";
}

/// The exponent letter and its sign and digits, e.g. "E+09", "e9", "D-3".
std::string ExponentPart(Dice& dice, long exponent) {
  // "E" is listed three times to make it half of the draws; "D" is the double-precision exponent
  // letter of BASIC and Fortran.
  std::string text = dice.Pick({"E", "E", "E", "e", "D", "d"});
  if (exponent < 0) {
    text += "-";
  } else if (dice.Chance(0.3)) {
    text += "+";
  }
  const long magnitude = exponent < 0 ? -exponent : exponent;
  // A single-digit exponent sometimes gets a leading zero, as in "E09".
  if (magnitude < 10 && dice.Chance(0.3)) text += "0";
  return text + std::to_string(magnitude);
}

/// `digits` (a mantissa d.ddd) times 10^exponent, written fixed when that is short.
std::string Spelled(Dice& dice, const std::string& digits, long exponent) {
  if (exponent >= 0 && exponent < 12 && dice.Chance(0.5)) {
    // Takes the exponent + 1 digits before the point and fills up with zeros: "245" with exponent
    // 1 gives "24.5", and "5" with exponent 3 gives "5000". The bound of 12 on the exponent keeps
    // this form short.
    std::string whole = digits.substr(0, std::min<std::size_t>(digits.size(), exponent + 1));
    whole += std::string(static_cast<std::size_t>(exponent + 1) - whole.size(), '0');
    const std::string rest = digits.size() > whole.size() ? digits.substr(whole.size()) : "";
    return rest.empty() ? whole : whole + "." + rest;
  }
  // "245" with exponent -2 needs one zero after the point and becomes "0.0245" or ".0245".
  if (exponent < 0 && exponent > -8 && dice.Chance(0.5)) {
    return std::string(dice.Chance(0.5) ? "0." : ".") +
           std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  // Three spellings of one value, each shifting the exponent to make up for the moved point: "245"
  // with exponent 9 becomes "2.45E9", ".245E10" or "245E7".
  switch (dice.Below(3)) {
    case 0:
      return digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") +
             ExponentPart(dice, exponent);
    case 1: return "." + digits + ExponentPart(dice, exponent + 1);
    default: return digits + ExponentPart(dice, exponent - static_cast<long>(digits.size()) + 1);
  }
}

std::string Mantissa(Dice& dice) {
  // One to six digits, mostly few. The first is never 0, so the exponent given to Spelled is the
  // true order of magnitude.
  return std::to_string(1 + dice.Below(9)) + Digits(dice, dice.Weighted({3, 3, 2, 1, 1, 0.5}));
}

// Mostly spellings that C's strtod reads as infinity or not-a-number, wholly or up to some point,
// along with a hexadecimal float and near misses. A program that parses input with strtod would
// take several of them for numbers.
std::string InfinityOrNan(Dice& dice) {
  return dice.Pick({"inf",   "-inf",  "+INF",     "Inf",   "infinity", "-Infinity", "nan",
                    "NaN",   "-nan",  "NAN(123)", "nan5",  "1.#INF",   "1.#QNAN",   "inf 5",
                    "5 nan", "0x1p4", "1e5nan",   "&Hinf", "INFINITY", "nAn"});
}

std::string BasicForms(Dice& dice) {
  return dice.Pick({"abc",   "12x",       "1,2",    "1 2",        "1E",
                    "E5",    "--1",       "+-1",    "1..2",       ".",
                    "-",     "+",         "1e+",    "1E-+5",      "0x10",
                    "1_000", "1'000",     "1.2.3",  "$5",         "5%",
                    "(5)",   "5.E",       ".E5",    "1E5.5",      "1E 5",
                    "- 1",   "1-",        "\"12\"", "\"",         "\"unclosed",
                    ",",     "/",         "1/2",    "1,",         ",1",
                    "/5",    "5/",        "e",      "D",          "1d",
                    "1D+",   "&H10",      "&HFFFF", "&H7FFFFFFF", "&HFFFFFFFFFFFF",
                    "&O777", "&Q17",      "&B101",  "&H",         "&B2",
                    "&",     "&H-1",      "&o",     "2T909A",     "1\t2",
                    "\t",    "?",         "? 5",    "+.5",        "-.5e-3",
                    "5..",   "1e38 1e38", "quit",   "exit",       "END",
                    "5 , 6", "3,,4"});
}

}  // namespace

std::string Letters(Dice& dice, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    // The size less one leaves out the terminating NUL of the array.
    text.push_back(kTextCharacters[dice.Below(sizeof kTextCharacters - 1)]);
  }
  return text;
}

// Mostly whole numbers from 1 to 20 with the small ones favoured. The rest are fractions and odd
// spellings near menu numbers, values around the limits of 8-bit and 16-bit integers, and whole
// numbers from a wider range that includes negative ones.
std::string MenuAnswer(Dice& dice) {
  switch (dice.Weighted({60, 12, 6, 4})) {
    case 0:
      return Padded(dice, std::to_string(1 + dice.Weighted({5, 4, 3, 3, 3, 1, 1, 1, 1,   1,
                                                            1, 1, 1, 1, 1, 1, 1, 1, 0.5, 0.5})));
    case 1:
      return dice.Pick({"0", "0.4", "0.5", "1.5", "2.5", "3.5", "4.5", "5.5", "-0.4", "-0.5",
                        "6", "7",   "9",   "18",  "19",  "2.9", "0.9", "1E0", "5E-1", ".5E1"});
    case 2:
      return dice.Pick({"-0.6", "-1", "-3", "255", "255.5", "256", "32767", "32767.5", "32768",
                        "-32768", "-32768.5", "-32769", "40000", "65535", "1E5", "-1E9"});
    default: return Padded(dice, std::to_string(dice.Between(-40, 300)));
  }
}

// The two bounds limit the power of ten, not the value: exponent 10 with the digits "95" is
// 9.5E10. About one value in twenty is negative.
std::string Quantity(Dice& dice, int low, int high) {
  const long exponent = dice.Between(low, high);
  return Padded(dice, SignOf(dice, 0.05) + Spelled(dice, Mantissa(dice), exponent));
}

// Writes a given value rounded to between fewest and 4 significant digits, so what is typed is
// only near the value. The argument fewest has to be below 5, or Below would get a zero or
// wrapped-around range. Unlike Quantity, it adds no blanks and no plus sign.
std::string Number(Dice& dice, double value, int fewest) {
  // The logarithm of zero is minus infinity, which cannot be converted to a long.
  if (value == 0 || !std::isfinite(value)) return "0";
  const double magnitude = std::fabs(value);
  long exponent = static_cast<long>(std::floor(std::log10(magnitude)));
  const int count = fewest + static_cast<int>(dice.Below(static_cast<std::size_t>(5 - fewest)));
  // Scales the value to a whole number of count digits: 0.8437 with two digits has exponent -1, is
  // divided by 0.01 and rounds to 84.
  long digits = std::lround(magnitude / std::pow(10.0, static_cast<double>(exponent - count + 1)));
  // Rounding can carry into one digit more: 9.97 with two digits gives 100, which becomes 10 with
  // the exponent raised from 0 to 1.
  if (digits >= static_cast<long>(std::pow(10.0, count))) digits /= 10, ++exponent;
  // Trailing zeros can go because the exponent keeps the magnitude: 90 becomes "9" with exponent
  // 1, which Spelled can still write as "90".
  std::string text = std::to_string(digits);
  while (text.size() > 1 && text.back() == '0') text.pop_back();
  return (value < 0 ? "-" : "") + Spelled(dice, text, exponent);
}

// Numbers at the edges of single precision (the largest value, the smallest normal and subnormal
// ones, the first whole number a float cannot hold), at the limits of 32-bit integers, and where
// rounding for display carries into a new digit.
std::string EdgeNumber(Dice& dice) {
  return dice.Pick({"0",
                    "-0",
                    "0.0",
                    "0E0",
                    "00000",
                    ".0",
                    "-0.0E-5",
                    "3.4028235E38",
                    "3.40282347E+38",
                    "3.4028236E38",
                    "3.5E38",
                    "-3.4028235E38",
                    "1E38",
                    "1E39",
                    "-1E39",
                    "1.17549435E-38",
                    "1.1754942E-38",
                    "1.4E-45",
                    "1E-45",
                    "7E-46",
                    "1E-46",
                    "-1.4E-45",
                    "2.8E-45",
                    "1E-38",
                    "1E-40",
                    "16777216",
                    "16777217",
                    "2147483647",
                    "2147483648",
                    "-2147483648",
                    "-2147483649",
                    "4294967296",
                    "1234567.5",
                    "0.00000012",
                    "9999999",
                    "99999995",
                    "0.5",
                    "1.5",
                    "2.5",
                    "-0.5",
                    "999.5",
                    "0.09996",
                    "999.7",
                    "1E16",
                    "9999999999999999",
                    "1E17",
                    "0.1",
                    "0.3",
                    "0.01"});
}

std::string AnyFloat(Dice& dice) {
  // A random bit pattern spreads values over the whole range of exponents, tiny and huge alike,
  // which a uniform draw of the value would not do.
  std::uint32_t bits = static_cast<std::uint32_t>(dice.Raw());
  float value;
  std::memcpy(&value, &bits, sizeof value);
  // Keeps "inf" and "nan" out of the text; those are left to InfinityOrNan.
  if (!std::isfinite(value)) value = 0.0f;
  char text[64];
  // Nine significant digits are enough to read a float back exactly, so with 1 to 12 digits some
  // spellings name the float itself and others only a number near it.
  const int digits = static_cast<int>(1 + dice.Below(12));
  std::snprintf(text, sizeof text, dice.Chance(0.5) ? "%.*g" : "%.*E", digits,
                static_cast<double>(value));
  std::string spelled = text;
  if (dice.Chance(0.2)) {
    for (char& c : spelled) {
      if (c == 'e' || c == 'E') c = 'D';
    }
  }
  return spelled;
}

std::string ExtremeNumber(Dice& dice) {
  switch (dice.Below(6)) {
    // From 1E30 to 1E60 without an exponent, so on both sides of the largest float, about 3.4E38;
    // the next case does the same for tiny values.
    case 0: return "1" + std::string(dice.Between(30, 60), '0');
    case 1: return "0." + std::string(dice.Between(30, 60), '0') + "1";
    // The value is at least 1E39 and so always too large for a float; with exponents from 309 on
    // it is too large for a double as well.
    case 2: return SignOf(dice, 0.3) + Mantissa(dice) + ExponentPart(dice, dice.Between(39, 400));
    case 3: return SignOf(dice, 0.3) + Mantissa(dice) + ExponentPart(dice, -dice.Between(39, 400));
    case 4:
      return Digits(dice, 1 + dice.Below(400)) + (dice.Chance(0.5) ? "." + Digits(dice, 3) : "");
    default:
      // The exponent itself has 5 to 34 digits, which can overflow even a 64-bit integer in a
      // parser that adds it up digit by digit.
      return "1E" + std::string(dice.Chance(0.5) ? "-" : "") + Digits(dice, 5 + dice.Below(30));
  }
}

std::string Malformed(Dice& dice) {
  switch (dice.Weighted({5, 2, 2, 1})) {
    case 0: return Padded(dice, BasicForms(dice));
    case 1: return Padded(dice, InfinityOrNan(dice));
    case 2: {
      std::string number = Quantity(dice, -3, 9);
      // The inserted characters may be digits, blanks or an "E", so the result can still be a
      // valid number. The + 1 allows insertion at the very end.
      number.insert(dice.Below(number.size() + 1), Letters(dice, 1 + dice.Below(3)));
      return number;
    }
    default: return Letters(dice, 1 + dice.Below(30));
  }
}

std::string ControlLine(Dice& dice) {
  std::string line = dice.Chance(0.6) ? Quantity(dice, -3, 9) : Letters(dice, dice.Below(12));
  const std::size_t insertions = 1 + dice.Below(4);
  for (std::size_t i = 0; i < insertions; ++i) {
    const std::string bytes = dice.Pick({"\b", "\x7f", "\x1b", "\x1b[D", "\x1b[C", "\x1b[1;5D",
                                         "\x1bOD", "\x1b[", "\t", "\r", "\x01", "\x03", "\x04",
                                         "\x07", "\x0c", "\x1a", "\x1b]0;title\x07", "\b\b\b"});
    // The position is drawn in the line as it has grown so far, so a later insertion may land
    // inside an earlier escape sequence and break it.
    line.insert(dice.Below(line.size() + 1), bytes);
  }
  // The NUL is built by length, because a string made from the literal "\0" would be empty.
  if (dice.Chance(0.2)) line.insert(dice.Below(line.size() + 1), std::string(1, '\0'));
  return line;
}

std::string LongLine(Dice& dice) {
  const std::size_t length = dice.Chance(0.03) ? 70000 : 200 + dice.Below(3000);
  switch (dice.Below(4)) {
    case 0: return Digits(dice, length);
    // With more than 255 blanks in front, the number lies beyond the characters a read keeps, as
    // given by LongestLine.
    case 1: return std::string(length, ' ') + Quantity(dice, 0, 3);
    case 2: return Quantity(dice, 0, 3) + std::string(length, ' ');
    default: return Letters(dice, length);
  }
}

std::string HighBytes(Dice& dice) {
  if (dice.Chance(0.2))
    return ToTerminal(dice.Chance(0.5) ? "2Т909А"_cp866 : "КТ-913Б \"ОПЫТ\""_cp866);
  static const std::string kCyrillic =
      ToTerminal("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё"_cp866);
  std::string line;
  const std::size_t count = 1 + dice.Below(20);
  for (std::size_t i = 0; i < count; ++i) {
    if (dice.Chance(0.6)) {
      line += Letters(dice, 1);
    } else if (dice.Chance(0.7)) {
      const std::string letter = ToTerminal(std::string(1, kCyrillic[0]));
      const std::size_t width = letter.size();
      line += kCyrillic.substr(width * dice.Below(kCyrillic.size() / width), width);
    } else {
      // A single byte from 0x80 to 0xFF, which on its own is not valid UTF-8.
      line.push_back(static_cast<char>(0x80 + dice.Below(128)));
    }
  }
  return line;
}

std::string AnyLine(Dice& dice) {
  // The weights add up to 80, not 100: a quantity comes up in 22 of 80 draws and a long line in 2
  // of 80.
  switch (dice.Weighted({14, 22, 6, 4, 4, 8, 6, 7, 4, 3, 2})) {
    case 0: return MenuAnswer(dice);
    case 1: return Quantity(dice, -13, 10);
    case 2: return EdgeNumber(dice);
    case 3: return AnyFloat(dice);
    case 4: return ExtremeNumber(dice);
    case 5: return Malformed(dice);
    case 6: return ControlLine(dice);
    case 7: return "";
    case 8: return std::string(1 + dice.Below(6), dice.Chance(0.5) ? ' ' : '\t');
    case 9: return HighBytes(dice);
    default: return LongLine(dice);
  }
}
