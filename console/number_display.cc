#include "console/number_display.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/rounded_decimal.h"

namespace kit {

namespace {

/// The digits the two displays keep and the least digits of their exponents.
constexpr int kMicrowaveDigits = 7;
constexpr int kHighFrequencyDigits = 16;
constexpr int kMicrowaveExponentWidth = 2;
constexpr int kHighFrequencyExponentWidth = 3;
/// The microwave fixed form has at most this many places before the point and after it.
constexpr int kMicrowaveFixedPlaces = 7;
/// The exponent of the exponent forms, d.ddd × 10^exponent, of a single lies in −45..38:
/// 1.401298E-45 is the smallest, 3.402823E+38 the largest (no rounding carries past them).
constexpr int kLargestExponentMagnitude = 45;

/// The largest exponent form: sign position, `digits` digits and the point, "E", the
/// exponent's sign and its digits, the trailing blank.
constexpr std::size_t ExponentFormRoom(int digits, int width) {
  const int exponent_digits = std::max(width, kLargestExponentMagnitude >= 100 ? 3 : 2);
  return static_cast<std::size_t>(1 + digits + 1 + 1 + 1 + exponent_digits + 1);
}
// The microwave fixed form of n ≤ 7 digits and exponent e (e ≤ 7, e − n ≥ −7) is at most 7
// digits and zeros and the point ("1234567", "1.234567", ".0000001"); the HF plain forms at
// most 16 digits and the point (whole numbers below 10^16, others from 0.1 on). With the sign
// position and the blank:
static_assert(ExponentFormRoom(kMicrowaveDigits, kMicrowaveExponentWidth) <= kDisplayRoom);
static_assert(1 + (std::max(kMicrowaveDigits, kMicrowaveFixedPlaces) + 1) + 1 <= kDisplayRoom);
static_assert(ExponentFormRoom(kHighFrequencyDigits, kHighFrequencyExponentWidth) == kDisplayRoom);
static_assert(1 + (kHighFrequencyDigits + 1) + 1 <= kDisplayRoom);

/// Writes into a caller's array whose room the caller has made sure of. Given the array's end,
/// digits and zeros go in copies of a fixed 16 bytes while the array has that room from the
/// cursor on (the bytes past the text are written over or not part of it).
class Cursor {
 public:
  explicit Cursor(char* start) : start_(start), at_(start), end_(start) {}
  Cursor(char* start, std::size_t room) : start_(start), at_(start), end_(start + room) {}
  void Put(char c) { *at_++ = c; }
  void Put(const char* text, int count) {
    std::memcpy(at_, text, static_cast<std::size_t>(count));
    at_ += count;
  }
  void Fill(char c, int count) {
    std::memset(at_, c, static_cast<std::size_t>(count));
    at_ += count;
  }
  /// The digits d.digits[from .. from + count).
  void PutDigits(const RoundedDecimal& d, int from, int count) {
    if (count <= kBlock && end_ - at_ >= kBlock && from + kBlock <= RoundedDecimal::kCapacity) {
      std::memcpy(at_, d.digits + from, kBlock);
      at_ += count;
    } else {
      Put(d.digits + from, count);
    }
  }
  /// `count` zeros.
  void PutZeros(int count) {
    if (count <= kBlock && end_ - at_ >= kBlock) {
      std::memset(at_, '0', kBlock);
      at_ += count;
    } else {
      Fill('0', count);
    }
  }
  /// Where the next byte goes, for a writer that then calls Skip with its count.
  char* Here() const { return at_; }
  void Skip(int count) { at_ += count; }
  std::string_view Text() const { return {start_, static_cast<std::size_t>(at_ - start_)}; }

 private:
  static constexpr int kBlock = 16;
  char* start_;
  char* at_;
  char* end_;
};

/// Room for "E", a sign and the digits of any int exponent.
constexpr std::size_t kExponentRoom = 16;

/// Writes "E", the exponent's sign and at least `width` digits at out; returns the count.
int WriteExponent(int exponent, int width, char* out) {
  const unsigned magnitude =
      exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
  if (width == 2 && magnitude < 100) {  // every exponent of a single's microwave display
    out[0] = 'E';
    out[1] = exponent < 0 ? '-' : '+';
    out[2] = static_cast<char>('0' + magnitude / 10);
    out[3] = static_cast<char>('0' + magnitude % 10);
    return 4;
  }
  char digits[12];
  int count = 0;
  for (unsigned rest = exponent < 0 ? 0u - static_cast<unsigned>(exponent)
                                    : static_cast<unsigned>(exponent);
       rest != 0 || count < width; rest /= 10) {
    digits[count++] = static_cast<char>('0' + rest % 10);
  }
  out[0] = 'E';
  out[1] = exponent < 0 ? '-' : '+';
  for (int i = 0; i < count; ++i) out[2 + i] = digits[count - 1 - i];
  return 2 + count;
}

/// The digits of d in plain positional form, without a zero before the point
/// ("1234567", "3.2", ".06").
void PlainForm(const RoundedDecimal& d, Cursor& out) {
  if (d.exponent >= d.count) {
    out.PutDigits(d, 0, d.count);
    out.PutZeros(d.exponent - d.count);
  } else if (d.exponent > 0) {
    out.PutDigits(d, 0, d.exponent);
    out.Put('.');
    out.PutDigits(d, d.exponent, d.count - d.exponent);
  } else {
    out.Put('.');
    out.PutZeros(-d.exponent);
    out.PutDigits(d, 0, d.count);
  }
}

/// The digits of d as d1.d2d3...E±xx (the point only when there are more digits).
void ExponentForm(const RoundedDecimal& d, int exponent_width, Cursor& out) {
  out.Put(d.digits[0]);
  if (d.count > 1) {
    out.Put('.');
    out.PutDigits(d, 1, d.count - 1);
  }
  out.Skip(WriteExponent(d.exponent - 1, exponent_width, out.Here()));
}

void SignPosition(float x, Cursor& out) { out.Put(x < 0.0f ? '-' : ' '); }

/// Whether a magnitude is a whole number: every single from 2^23 on is; below, the
/// truncation to an integer (exact there) tells.
bool IsWhole(float magnitude) {
  return magnitude >= 0x1p23f ||
         static_cast<float>(static_cast<std::int32_t>(magnitude)) == magnitude;
}

/// Stores a word's eight bytes at `at`.
void StoreWord(char* at, std::uint64_t word) { std::memcpy(at, &word, sizeof word); }

/// Eight '0' characters.
constexpr std::uint64_t kZeros = 0x3030303030303030;

/// The microwave display's number after its sign position, written at `at` from the digits
/// held in a word (the bytes from the count on are '0'); returns the end. The words stored
/// reach at most 16 bytes past `at`.
char* MicrowaveNumber(const SevenDigits& d, char* at) {
  static_assert(kMicrowaveDigits == 7 && kMicrowaveFixedPlaces == 7);
  const std::uint64_t w = d.characters;
  const int e = d.exponent;
  if (e > kMicrowaveFixedPlaces || e - d.count < -kMicrowaveFixedPlaces) {  // d1.d2d3...E±xx
    *at++ = static_cast<char>(w & 0xFF);
    if (d.count > 1) {
      *at = '.';
      StoreWord(at + 1, w >> 8);
      at += d.count;
    }
    return at + WriteExponent(e - 1, kMicrowaveExponentWidth, at);
  }
  if (e >= d.count) {  // digits and zeros: the word has the zeros up to its eighth byte
    StoreWord(at, w);
    return at + e;
  }
  if (e > 0) {
    StoreWord(at, w);
    at[e] = '.';
    StoreWord(at + e + 1, w >> (8 * e));
    return at + d.count + 1;
  }
  *at = '.';
  StoreWord(at + 1, kZeros);
  StoreWord(at + 1 - e, w);
  return at + 1 - e + d.count;
}

__extension__ typedef unsigned __int128 DigitPair;

/// Stores the sixteen bytes of a pair of words at `at`.
void StorePair(char* at, DigitPair pair) { std::memcpy(at, &pair, sizeof pair); }

/// The HF display's number after its sign position, in plain form or not, written at `at`
/// from the digits held in two words (the bytes from the count on are '0'); returns the end,
/// or nullptr (nothing written that counts) for a plain form below 0.1, which needs zeros
/// after the point. The words stored reach at most 32 bytes past `at`.
char* HighFrequencyNumber(const SixteenDigits& d, bool plain, char* at) {
  static_assert(kHighFrequencyDigits == 16);
  const DigitPair c = d.front | (static_cast<DigitPair>(d.back) << 64);
  const int e = d.exponent;
  if (!plain) {  // d1.d2d3...E±xxx
    *at++ = static_cast<char>(d.front & 0xFF);
    if (d.count > 1) {
      *at = '.';
      StorePair(at + 1, c >> 8);
      at += d.count;
    }
    return at + WriteExponent(e - 1, kHighFrequencyExponentWidth, at);
  }
  if (e >= d.count) {  // digits and zeros: the words have the zeros up to their last byte
    StorePair(at, c);
    return at + e;
  }
  if (e > 0) {
    StorePair(at, c);
    at[e] = '.';
    StorePair(at + e + 1, c >> (8 * e));
    return at + d.count + 1;
  }
  if (e < 0) return nullptr;
  *at = '.';
  StorePair(at + 1, c);
  return at + 1 + d.count;
}

}  // namespace

std::string_view MicrowaveDisplay(float x, DisplayBuffer& buffer) {
  Cursor out(buffer.bytes, sizeof buffer.bytes);
  if (x == 0.0f) {
    out.Put(" 0 ", 3);
    return out.Text();
  }
  SevenDigits word;
  if (RoundToSevenSignificantWord(x, Tie::AwayFromZero, &word)) {
    char* at = buffer.bytes;
    *at = x < 0.0f ? '-' : ' ';
    at = MicrowaveNumber(word, at + 1);
    *at++ = ' ';
    return {buffer.bytes, static_cast<std::size_t>(at - buffer.bytes)};
  }
  const RoundedDecimal d = RoundToSignificant(x, kMicrowaveDigits, Tie::AwayFromZero);
  const bool fixed =
      d.exponent <= kMicrowaveFixedPlaces && d.exponent - d.count >= -kMicrowaveFixedPlaces;
  SignPosition(x, out);
  if (fixed) {
    PlainForm(d, out);
  } else {
    ExponentForm(d, kMicrowaveExponentWidth, out);
  }
  out.Put(' ');
  return out.Text();
}

std::string_view HighFrequencyDisplay(float x, DisplayBuffer& buffer) {
  Cursor out(buffer.bytes, sizeof buffer.bytes);
  if (x == 0.0f) {
    out.Put(" 0 ", 3);
    return out.Text();
  }
  // 1e16f is the single nearest 10^16, above it; the one below it, 9999999198822400, is the
  // largest whole number shown in full. 0.1f is the smallest single from 0.1 on.
  const float magnitude = std::fabs(x);
  const bool whole = magnitude < 1e16f && IsWhole(magnitude);
  const bool plain = whole || (magnitude >= 0.1f && magnitude < 1e16f);
  // A whole number below 10^16 has at most 16 digits: its rounding to 16 is the number.
  SixteenDigits words;
  if (RoundToSixteenSignificantWords(x, Tie::ToEven, &words)) {
    char* at = buffer.bytes;
    *at = x < 0.0f ? '-' : ' ';
    at = HighFrequencyNumber(words, plain, at + 1);
    if (at != nullptr) {
      *at++ = ' ';
      return {buffer.bytes, static_cast<std::size_t>(at - buffer.bytes)};
    }
  }
  const RoundedDecimal d = whole ? RoundToDecimals(x, 0, Tie::ToEven)  // exact: no fraction
                                 : RoundToSixteenSignificant(x, Tie::ToEven);
  SignPosition(x, out);
  if (plain) {
    PlainForm(d, out);
  } else {
    ExponentForm(d, kHighFrequencyExponentWidth, out);
  }
  out.Put(' ');
  return out.Text();
}

std::string MicrowaveDisplay(float x) {
  DisplayBuffer buffer;
  return std::string(MicrowaveDisplay(x, buffer));
}

std::string HighFrequencyDisplay(float x) {
  DisplayBuffer buffer;
  return std::string(HighFrequencyDisplay(x, buffer));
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

/// Whether the picture has a field at all.
bool HasField(std::string_view picture) {
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (FieldStartsAt(picture, i)) return true;
  }
  return false;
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

/// Appends the literals from picture[*at] on up to the end or the next field; *at is left
/// there.
void AppendLiterals(std::string_view picture, std::size_t* at, std::string& out) {
  const std::size_t start = *at;
  while (*at < picture.size() && !FieldStartsAt(picture, *at)) ++*at;
  out.append(picture.substr(start, *at - start));
}

/// Writes the digits at positions [from, to) of 0.DIGITS: '0' before the first digit
/// (negative positions) and after the last.
void PutPositions(const RoundedDecimal& d, int from, int to, Cursor& out) {
  for (int i = from; i < to;) {
    if (i >= 0 && i < d.count) {
      const int end = std::min(d.count, to);
      out.Put(d.digits + i, end - i);
      i = end;
    } else {
      const int end = i < 0 ? std::min(0, to) : to;
      out.Fill('0', end - i);
      i = end;
    }
  }
}

/// The most bytes a field's print takes. An exponent form: sign position, at most
/// before + after digits, the point and the exponent (kExponentRoom). A fixed form: its width,
/// or on overflow "%", at most before + 4 positions for the sign and the whole digits, the
/// point and the decimals; or "%" and the exponent form.
std::size_t FieldRoom(const PictureField& field) {
  return static_cast<std::size_t>(field.before + field.after) + 8 + kExponentRoom;
}

/// A number in a "^^^^" field: one position before the point kept for the sign, and at
/// least one digit before the point (a one-position field gives its sign position to it).
void PutExponentField(const PictureField& field, float x, Cursor& out) {
  const int leading = field.before > 1 ? field.before - 1 : 1;
  const int significant = std::max(1, leading + field.after);
  const RoundedDecimal d = RoundToSignificant(x, significant, Tie::AwayFromZero);
  const int exponent = d.count == 0 ? 0 : d.exponent - leading;
  if (x < 0.0f && d.count > 0) {
    out.Put('-');
  } else if (field.before > 1) {
    out.Put(' ');
  }
  PutPositions(d, 0, leading, out);
  if (field.point) out.Put('.');
  PutPositions(d, leading, significant, out);
  char text[kExponentRoom];
  out.Put(text, WriteExponent(exponent, 2, text));
}

/// A number in a fixed field, right-aligned; "%" and a wider or exponent form on overflow.
void PutFixedField(const PictureField& field, float x, Cursor& out) {
  const RoundedDecimal d = RoundToDecimals(x, field.after, Tie::AwayFromZero);
  const bool negative = x < 0.0f && d.count > 0;
  const int sign = negative ? 1 : 0;
  const int digits_before = std::max(d.exponent, 0);  // positions [0, exponent) of 0.DIGITS
  const bool zero_before = digits_before == 0 && sign + 1 <= field.before;  // "0.5", not ".5"
  const int whole = zero_before ? 1 : digits_before;
  const int extra = sign + whole - field.before;
  if (extra > 4) {
    PictureField wide = field;
    wide.exponent = true;
    out.Put('%');
    PutExponentField(wide, x, out);
    return;
  }
  if (extra > 0) {
    out.Put('%');
  } else {
    const int width = field.before + (field.point ? 1 : 0) + field.after;
    const int length = sign + whole + (field.point ? 1 : 0) + field.after;
    out.Fill(' ', width - length);
  }
  if (negative) out.Put('-');
  if (zero_before) out.Put('0');
  PutPositions(d, 0, digits_before, out);
  if (field.point) out.Put('.');
  PutPositions(d, d.exponent, d.exponent + field.after, out);  // rounded to these decimals
}

/// Writes the print of x in a field.
void PutField(const PictureField& field, float x, Cursor& out) {
  if (field.exponent) {
    PutExponentField(field, x, out);
  } else {
    PutFixedField(field, x, out);
  }
}

/// Room on the stack for the print of a field of the usual size.
constexpr std::size_t kFieldRoom = 64;

/// Appends the print of x in a field: composed on the stack when it has room there (the
/// programs' fields), else written in place into room made at the end of out.
void AppendField(const PictureField& field, float x, std::string& out) {
  if (FieldRoom(field) <= kFieldRoom) {
    char text[kFieldRoom];
    Cursor cursor(text);
    PutField(field, x, cursor);
    out.append(cursor.Text());
    return;
  }
  const std::size_t start = out.size();
  out.resize(start + FieldRoom(field));
  Cursor cursor(out.data() + start);
  PutField(field, x, cursor);
  out.resize(start + cursor.Text().size());
}

}  // namespace

void AppendPictureDisplay(std::string_view picture, std::initializer_list<float> numbers,
                          std::string& out) {
  if (!HasField(picture)) {
    out.append(picture);
    return;
  }
  std::size_t at = 0;
  for (float x : numbers) {
    // The literals up to the next field; past the end the picture starts again.
    for (;;) {
      if (at >= picture.size()) at = 0;
      AppendLiterals(picture, &at, out);
      if (at < picture.size()) break;
    }
    AppendField(ReadField(picture, &at), x, out);
  }
  AppendLiterals(picture, &at, out);
}

std::string PictureDisplay(std::string_view picture, std::initializer_list<float> numbers) {
  std::string out;
  AppendPictureDisplay(picture, numbers, out);
  return out;
}

}  // namespace kit
