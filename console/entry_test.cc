#include "console/entry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

namespace {

struct NumberCase {
  std::string line;
  NumberVerdict verdict;
  float value;
};

constexpr NumberVerdict kOk = NumberVerdict::Accepted;
constexpr NumberVerdict kRefused = NumberVerdict::Refused;
constexpr NumberVerdict kOverflow = NumberVerdict::Overflow;

TEST(ReadMicrowaveNumber, TakesOneDecimalNumberAndNothingElse) {
  // clang-format off
  const NumberCase cases[] = {
      {"  12.5  ", kOk, 12.5f},   {"", kOk, 0.0f},          {"   ", kOk, 0.0f},
      {"\t2E9\t", kOk, 2e9f},     {"1D3", kOk, 1000.0f},    {"-.5", kOk, -0.5f},
      {"+3.", kOk, 3.0f},         {"65E-12", kOk, 65e-12f}, {"1e-99", kOk, 0.0f},
      {"1,2", kRefused, 0},       {"abc", kRefused, 0},     {"12x", kRefused, 0},
      {"1 2", kRefused, 0},       {".", kRefused, 0},       {"-", kRefused, 0},
      {"1E", kRefused, 0},        {"&H10", kRefused, 0},    {"5!", kRefused, 0},
      {std::string("1\0", 2), kRefused, 0},
      {"1E99", kOverflow, 0},     {"-1E39", kOverflow, 0},  {"3.4028235E38", kOk, 3.4028235e38f},
  };
  // clang-format on
  for (const NumberCase& c : cases) {
    const NumberEntry entry = ReadMicrowaveNumber(c.line);
    EXPECT_EQ(entry.verdict, c.verdict) << "[" << c.line << "]";
    if (c.verdict == kOk) {
      EXPECT_EQ(entry.value, c.value) << "[" << c.line << "]";
    }
  }
}

TEST(ReadMicrowaveNumber, RoundsALongMantissaOnceToTheNearestSingle) {
  const std::string digits(10000, '1');
  EXPECT_EQ(ReadMicrowaveNumber("0." + digits).value, 0.11111111f);
  EXPECT_EQ(ReadMicrowaveNumber(digits).verdict, kOverflow);
}

TEST(ReadHighFrequencyNumber, TakesTheFirstItemAndIgnoresTheRest) {
  // clang-format off
  const NumberCase cases[] = {
      {"abc", kOk, 0.0f},   {"", kOk, 0.0f},       {"12x", kOk, 12.0f},
      {"&H10", kOk, 16.0f}, {"&hff", kOk, 255.0f}, {"&O17", kOk, 15.0f},
      {"&Q17", kOk, 15.0f}, {"&B101", kOk, 5.0f},  {"  -2.5E3,7", kOk, -2500.0f},
      {"1E", kOk, 1.0f},    {"1D2", kOk, 100.0f},  {"&H", kOk, 0.0f},
      {"&X12", kOk, 0.0f},  {"1E99", kOverflow, 0}, {".5.5", kOk, 0.5f},
  };
  // clang-format on
  for (const NumberCase& c : cases) {
    const NumberEntry entry = ReadHighFrequencyNumber(c.line);
    EXPECT_EQ(entry.verdict, c.verdict) << "[" << c.line << "]";
    if (c.verdict == kOk) {
      EXPECT_EQ(entry.value, c.value) << "[" << c.line << "]";
    }
  }
  EXPECT_EQ(ReadHighFrequencyNumber("&H" + std::string(100, 'F')).verdict, kOverflow);
}

TEST(ReadMicrowaveText, TakesAQuotedOrAnUnquotedText) {
  EXPECT_EQ(ReadMicrowaveText("  2Т909А  ").text, "2Т909А");
  EXPECT_EQ(ReadMicrowaveText("\"  A B  \"").text, "  A B  ");
  EXPECT_EQ(ReadMicrowaveText("\"open").text, "open");
  EXPECT_EQ(ReadMicrowaveText("").text, "");
  EXPECT_TRUE(ReadMicrowaveText("\"x\"  ").accepted);
  EXPECT_FALSE(ReadMicrowaveText("a,b").accepted);
  EXPECT_FALSE(ReadMicrowaveText("\"a\"b").accepted);
}

TEST(ReadHighFrequencyText, TakesTheFirstItem) {
  EXPECT_EQ(ReadHighFrequencyText(" KT920A , more").text, "KT920A");
  EXPECT_EQ(ReadHighFrequencyText("\"A, B\" rest").text, "A, B");
  EXPECT_EQ(ReadHighFrequencyText("").text, "");
}

// ---- Edges of the conversion's shortcuts -------------------------------------------------

struct BitsCase {
  std::string line;
  NumberVerdict verdict;
  std::uint32_t bits;  ///< the value's bit pattern when accepted (0 otherwise)
};

// 2^-150, half the smallest denormal, written out exactly (105 significant digits).
const std::string kHalfDenormal =
    "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094"
    "181060791015625";

void ExpectBits(const NumberEntry& entry, const BitsCase& c) {
  EXPECT_EQ(entry.verdict, c.verdict) << "[" << c.line << "]";
  EXPECT_EQ(std::bit_cast<std::uint32_t>(entry.value), c.bits) << "[" << c.line << "]";
}

TEST(ReadMicrowaveNumber, RoundsAtTheEdgesOfTheRangeAndOfTheKeptDigits) {
  // clang-format off
  const BitsCase cases[] = {
      // Signed zeros, also under a huge exponent.
      {"-0", kOk, 0x80000000},                 {"-0E99999", kOk, 0x80000000},
      {"0E99999", kOk, 0x00000000},            {"-1E-50", kOk, 0x80000000},
      {"+.5D+1", kOk, 0x40A00000},             {"-2d-1", kOk, 0xBE4CCCCD},
      // The overflow edge: 2^128 - 2^103 is a tie that rounds to 2^128.
      {"340282356779733661637539395458142568448", kOverflow, 0},
      {"340282356779733661637539395458142568447.99", kOk, 0x7F7FFFFF},
      {"3.4028235677973366E38", kOk, 0x7F7FFFFF}, {"0.99999999999E39", kOverflow, 0},
      {"1E39", kOverflow, 0},                  {"0.0000000001E49", kOverflow, 0},
      {"1E99999999999999999999999", kOverflow, 0},
      // The zero edge: 2^-150 is a tie that rounds to 0, anything above it to the denormal.
      {kHalfDenormal + "E-46", kOk, 0x00000000},
      {kHalfDenormal + std::string(20, '0') + "1E-46", kOk, 0x00000001},
      {"-" + kHalfDenormal + std::string(200, '0') + "1D-46", kOk, 0x80000001},
      {"1E-46", kOk, 0x00000000},              {"9.99E-46", kOk, 0x00000001},
      {"1.4E-45", kOk, 0x00000001},            {"1E-40", kOk, 0x000116C2},
      {"1E-99999999999999999999999", kOk, 0},  {"0.0001E-99999999999999999999", kOk, 0},
      // Short ties, and numbers whose nearest double is a tie between singles although they
      // are not: only the side of the tie they are on tells their single.
      {"16777217", kOk, 0x4B800000},           {"16777219", kOk, 0x4B800002},
      {"8388608.5", kOk, 0x4B000000},          {"-8388609.5", kOk, 0xCB000002},
      {"1209496557712555E-15", kOk, 0x3F9AD0C9}, {"3768931605918624e-21", kOk, 0x367CEDC1},
      {"1183890225365758D-17", kOk, 0x3C41F7F5}, {"2332604453730692E6", kOk, 0x62FCE6C7},
      {"5194595465599773d20", kOk, 0x7AC816AB},
      // A tie between 1 and its successor, decided by a digit past the 120th.
      {"1.000000059604644775390625", kOk, 0x3F800000},
      {"1.000000059604644775390625" + std::string(100, '0') + "1", kOk, 0x3F800001},
      {"1.000000059604644775390624" + std::string(100, '9'), kOk, 0x3F800000},
      {"0." + std::string(60, '0') + "1E+61", kOk, 0x3F800000},
      {std::string(80, '0') + "1E-0000000000000000000000000001", kOk, 0x3DCCCCCD},
  };
  // clang-format on
  for (const BitsCase& c : cases) ExpectBits(ReadMicrowaveNumber(c.line), c);
}

TEST(ReadHighFrequencyNumber, RoundsLongPrefixedIntegersOnce) {
  // clang-format off
  const BitsCase cases[] = {
      {"&HFFFFFF", kOk, 0x4B7FFFFF},           {"&HFFFFFF8", kOk, 0x4D800000},
      {"&H1000001", kOk, 0x4B800000},          {"&H1000003", kOk, 0x4B800002},
      {"&H1000001" + std::string(20, '0'), kOk, 0x73800000},
      {"&H1000001" + std::string(20, '0') + "1", kOk, 0x75800001},
      {"&H" + std::string(100, '0') + "1", kOk, 0x3F800000},
      {"&HFFFFFF" + std::string(26, '0'), kOk, 0x7F7FFFFF},
      {"&HFFFFFF7" + std::string(25, 'F'), kOk, 0x7F7FFFFF},
      {"&HFFFFFF8" + std::string(25, '0'), kOverflow, 0},
      {"&H" + std::string(32, 'F'), kOverflow, 0},
      {"&B" + std::string(25, '1'), kOk, 0x4C000000}, {"&O777", kOk, 0x43FF8000},
      {"&q7", kOk, 0x40E00000},                {"&B102", kOk, 0x40000000},
  };
  // clang-format on
  for (const BitsCase& c : cases) ExpectBits(ReadHighFrequencyNumber(c.line), c);
}

// ---- Against the conversion the entries had before ---------------------------------------

// The entries as they were: the number found by DecimalLength, copied into a std::string with
// D exponents turned into E and converted by strtof; the &H/&O/&Q/&B digits turned into a
// hexadecimal literal for strtof.
namespace before {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at;
}

std::size_t SkipDigits(std::string_view line, std::size_t at) {
  while (at < line.size() && IsDigit(line[at])) ++at;
  return at;
}

std::size_t DecimalLength(std::string_view text, bool* exponent_complete) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t integer_end = SkipDigits(text, at);
  std::size_t end = integer_end;
  bool digits = integer_end > at;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fraction_end = SkipDigits(text, end + 1);
    digits = digits || fraction_end > end + 1;
    end = fraction_end;
  }
  if (!digits) return 0;
  *exponent_complete = true;
  if (end < text.size() &&
      (text[end] == 'E' || text[end] == 'e' || text[end] == 'D' || text[end] == 'd')) {
    std::size_t at_exp = end + 1;
    if (at_exp < text.size() && (text[at_exp] == '+' || text[at_exp] == '-')) ++at_exp;
    const std::size_t exp_end = SkipDigits(text, at_exp);
    if (exp_end == at_exp) {
      *exponent_complete = false;
      return end;
    }
    end = exp_end;
  }
  return end;
}

NumberEntry ConvertDecimal(std::string_view number) {
  std::string text(number);
  for (char& c : text) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  const float value = std::strtof(text.c_str(), nullptr);
  if (std::isinf(value)) return {NumberVerdict::Overflow, 0.0f};
  return {NumberVerdict::Accepted, value};
}

NumberEntry ConvertPrefixed(std::string_view text) {
  const char kind = static_cast<char>(text.size() > 1 ? text[1] & ~0x20 : 0);
  const int bits_per_digit = kind == 'H' ? 4 : kind == 'B' ? 1 : 3;
  const int base = 1 << bits_per_digit;
  std::string bits;
  for (std::size_t at = 2; at < text.size(); ++at) {
    const char c = text[at];
    const int digit = IsDigit(c)               ? c - '0'
                      : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                               : 99;
    if (digit >= base) break;
    for (int bit = bits_per_digit - 1; bit >= 0; --bit)
      bits.push_back((digit >> bit) & 1 ? '1' : '0');
  }
  bits.insert(0, (4 - bits.size() % 4) % 4, '0');
  std::string literal = "0x0";
  for (std::size_t at = 0; at < bits.size(); at += 4) {
    const int nibble = (bits[at] - '0') * 8 + (bits[at + 1] - '0') * 4 + (bits[at + 2] - '0') * 2 +
                       (bits[at + 3] - '0');
    literal.push_back("0123456789ABCDEF"[nibble]);
  }
  literal += "p0";
  const float value = std::strtof(literal.c_str(), nullptr);
  if (std::isinf(value)) return {NumberVerdict::Overflow, 0.0f};
  return {NumberVerdict::Accepted, value};
}

bool IsPrefixed(std::string_view text) {
  if (text.size() < 2 || text[0] != '&') return false;
  const char kind = static_cast<char>(text[1] & ~0x20);
  return kind == 'H' || kind == 'O' || kind == 'Q' || kind == 'B';
}

NumberEntry ReadMicrowaveNumber(std::string_view line) {
  const std::size_t start = SkipBlanks(line, 0);
  if (start == line.size()) return {NumberVerdict::Accepted, 0.0f};
  bool exponent_complete = true;
  const std::size_t length = DecimalLength(line.substr(start), &exponent_complete);
  if (length == 0 || !exponent_complete) return {NumberVerdict::Refused, 0.0f};
  if (SkipBlanks(line, start + length) != line.size()) return {NumberVerdict::Refused, 0.0f};
  return ConvertDecimal(line.substr(start, length));
}

NumberEntry ReadHighFrequencyNumber(std::string_view line) {
  const std::size_t start = SkipBlanks(line, 0);
  const std::string_view rest = line.substr(start);
  if (IsPrefixed(rest)) return ConvertPrefixed(rest);
  bool exponent_complete = true;
  const std::size_t length = DecimalLength(rest, &exponent_complete);
  if (length == 0) return {NumberVerdict::Accepted, 0.0f};
  return ConvertDecimal(rest.substr(0, length));
}

}  // namespace before

// The corpus is scaled down under the sanitizers, which make each conversion many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kCorpusScale = 8;
#else
constexpr std::size_t kCorpusScale = 1;
#endif

/// A decimal value 0.DIGITS × 10^scale, to be written out in many layouts.
struct Decimal {
  bool negative = false;
  std::string digits;  ///< significant digits, the first not 0
  long long scale = 0;
};

/// The value of `%.*e` output ("-1.2345e+07") as a Decimal.
Decimal FromExponentForm(const char* text) {
  Decimal d;
  std::string_view s(text);
  if (s.front() == '-') d.negative = true, s.remove_prefix(1);
  const std::size_t e = s.find('e');
  for (char c : s.substr(0, e))
    if (c != '.') d.digits.push_back(c);
  d.scale = std::strtoll(std::string(s.substr(e + 1)).c_str(), nullptr, 10) + 1;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

/// `value` printed with `format` (one double argument).
std::string Printed(const char* format, double value) {
  char text[512];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

/// `value` rounded by printf to `digits` significant digits: exactly `value` when they cover
/// its expansion (a single's, or a tie's between two, has at most 113 significant digits).
Decimal DecimalOf(double value, int digits) {
  return FromExponentForm(
      Printed(("%." + std::to_string(digits - 1) + "e").c_str(), value).c_str());
}

/// Writes `d` in one of the layouts a user may type, chosen by `random`: a '+' or '-' sign or
/// none, leading zeros, the point anywhere (".5", "5.", "0.0005E3", "500E-3"), an E, e, D or
/// d exponent with or without a sign and leading zeros, or none when it would be 0.
std::string Layout(const Decimal& d, std::mt19937_64& random) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::string text;
  if (d.negative) {
    text += '-';
  } else if (pick(4) == 0) {
    text += '+';
  }
  const int size = static_cast<int>(d.digits.size());
  // Digits before the point: anywhere from well inside leading zeros to past the digits.
  int before = pick(3) == 0
                   ? static_cast<int>(std::min<long long>(std::max<long long>(d.scale, -8), 45))
                   : pick(size + 7) - 3;
  std::string integer, fraction;
  if (before <= 0) {
    fraction = std::string(-before, '0') + d.digits;
  } else if (before >= size) {
    integer = d.digits + std::string(before - size, '0');
  } else {
    integer = d.digits.substr(0, before);
    fraction = d.digits.substr(before);
  }
  if (pick(5) == 0) integer.insert(0, pick(4) + 1, '0');
  if (integer.empty() && pick(2) == 0) integer = "0";
  if (pick(3) == 0) fraction.append(pick(3), '0');
  text += integer;
  if (!fraction.empty() || pick(4) == 0) text += '.';
  text += fraction;
  if (integer.empty() && fraction.empty()) text += '0';
  const long long exponent = d.scale - before;
  if (exponent != 0 || pick(3) == 0) {
    text += "EeDd"[pick(4)];
    if (exponent < 0) {
      text += '-';
    } else if (pick(2) == 0) {
      text += '+';
    }
    if (pick(6) == 0) text.append(pick(20) + 1, '0');
    text += std::to_string(std::llabs(exponent));
  }
  return text;
}

/// A random finite non-negative single: any bit pattern, or one a user is likely to type.
float RandomSingle(std::mt19937_64& random) {
  switch (random() % 4) {
    case 0:  // denormals and the smallest normals
      return std::bit_cast<float>(static_cast<std::uint32_t>(random() % 0x01000000u));
    case 1: {  // the magnitudes of the programs' quantities, pF to GHz
      const int decade = static_cast<int>(random() % 24) - 12;
      return static_cast<float>(static_cast<double>(random() % 100000) * std::pow(10.0, decade));
    }
    default: return std::bit_cast<float>(static_cast<std::uint32_t>(random() % 0x7F800000u));
  }
}

/// The numbers of the differential corpus (see the test below).
std::vector<std::string> DecimalCorpus(std::size_t singles, std::mt19937_64& random) {
  // clang-format off
  std::vector<std::string> corpus = {
      ".5", "5.", "-.5", "+5.", "0", "-0", "+0.", "-0.0E99999", "0E-99999", "00000.00000",
      "1E+39", "1E39", "1E38", "3.4028235E38", "3.4028236E38", "1E-45", "1E-46", "1E-50",
      "1E+99999", "-1E+99999", "1E-99999", "1D-46", "1d39", "1.17549435E-38", "1.1754942E-38"};
  const char* const kExponents[] = {"+39", "39", "38", "-38", "-45", "-46", "-50", "+99999",
                                    "-99999", "0000000000000000000000038", "-0000000000045",
                                    "99999999999999999999999", "-99999999999999999999999"};
  // clang-format on
  for (std::size_t i = 0; i < singles; ++i) {
    const float single = RandomSingle(random);
    const double value = random() % 2 ? -static_cast<double>(single) : single;
    corpus.push_back(Printed("%.9g", value));
    corpus.push_back(Printed("%.17g", value));
    corpus.push_back(Layout(DecimalOf(value, 9), random));
    corpus.push_back(Layout(DecimalOf(value, 6 + static_cast<int>(random() % 12)), random));
    corpus.push_back(Layout(DecimalOf(value, 120), random));  // the single written exactly
    // The mantissa under an exponent at the range's edges or far beyond.
    const std::string mantissa = Printed(random() % 2 ? "%.8g" : "%.3f", value);
    if (mantissa.find('e') == std::string::npos) {
      corpus.push_back(mantissa + "EeDd"[random() % 4] + kExponents[random() % 13]);
    }
    // Long mantissas: a hundred and more random digits, scaled into or near the range.
    if (i % 4 == 0) {
      Decimal d;
      d.negative = random() % 2;
      d.digits = std::to_string(1 + random() % 9);
      const std::size_t length = 100 + random() % 300;
      while (d.digits.size() < length) d.digits += static_cast<char>('0' + random() % 10);
      d.scale = static_cast<long long>(random() % 95) - 50;
      corpus.push_back(Layout(d, random));
    }
  }
  return corpus;
}

/// A tie between neighbouring singles, written exactly, and just below and above it.
struct Tie {
  float below, above;               ///< the neighbours (above is infinite past the largest single)
  std::string exact, lower, upper;  ///< the halfway point, and numbers just below and above it
  std::string rounded;              ///< the halfway point rounded to 15 to 17 digits
};

/// The halfway point between `single` and its successor, in random layouts; "just below"
/// and "just above" differ from it by one unit in a digit 31 or more places after its first
/// (sometimes past the 120th), far below the gap between the neighbours (2^-24 of them or more).
Tie TieAbove(float single, std::mt19937_64& random) {
  Tie tie;
  tie.below = single;
  tie.above = std::nextafter(single, std::numeric_limits<float>::infinity());
  // Both singles are exact in a double; so are their difference, its half and the sum.
  const double next = std::isinf(tie.above) ? std::ldexp(1.0, 128) : tie.above;
  const double halfway = single + (next - single) / 2;
  const Decimal exact = DecimalOf(halfway, 140);
  Decimal lower = exact, upper = exact;
  const std::size_t places = std::max<std::size_t>(exact.digits.size(), 30) + random() % 150;
  lower.digits.resize(places, '0');
  upper.digits.resize(places, '0');
  upper.digits += '1';
  lower.digits += '0';
  std::size_t at = lower.digits.size() - 1;  // subtract one unit from the last digit
  for (; lower.digits[at] == '0'; --at) lower.digits[at] = '9';
  --lower.digits[at];
  if (lower.digits.front() == '0') lower.digits.erase(0, 1), --lower.scale;  // "1000" became "0999"
  tie.exact = Layout(exact, random);
  tie.lower = Layout(lower, random);
  tie.upper = Layout(upper, random);
  tie.rounded = Layout(DecimalOf(halfway, 15 + static_cast<int>(random() % 3)), random);
  return tie;
}

/// "Accepted 0x3F800000" or the verdict, for failure messages.
std::string Shown(const NumberEntry& entry) {
  char text[48];
  std::snprintf(text, sizeof text, "%s 0x%08X",
                entry.verdict == kOk        ? "Accepted"
                : entry.verdict == kRefused ? "Refused"
                                            : "Overflow",
                std::bit_cast<std::uint32_t>(entry.value));
  return text;
}

bool Same(const NumberEntry& a, const NumberEntry& b) {
  return a.verdict == b.verdict &&
         std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
}

/// Compares both entries with their former selves on `line`, `line` among blanks, and `line`
/// followed by what the HF profile ignores; reports the first few differences.
class Comparison {
 public:
  void Check(const std::string& line, std::mt19937_64& random) {
    const char* const kTails[] = {"", ",5", " 7", "E", "D+", ".5", "e-", "x"};
    const std::string blanks[] = {"", " ", "\t", "  \t"};
    const std::string padded = blanks[random() % 4] + line + blanks[random() % 4];
    const std::string item = blanks[random() % 4] + line + kTails[random() % 8];
    Compare("microwave", padded, ReadMicrowaveNumber(padded), before::ReadMicrowaveNumber(padded));
    Compare("HF", item, ReadHighFrequencyNumber(item), before::ReadHighFrequencyNumber(item));
  }
  void Compare(const char* profile, const std::string& line, const NumberEntry& now,
               const NumberEntry& then) {
    ++compared_;
    if (Same(now, then) || ++differences_ > 10) return;
    ADD_FAILURE() << profile << " [" << line << "]: now " << Shown(now) << ", before "
                  << Shown(then);
  }
  std::size_t compared() const { return compared_; }

 private:
  std::size_t compared_ = 0;
  std::size_t differences_ = 0;
};

// Some three hundred thousand numbers: random singles printed to 9 and 17 digits, to a random
// precision and exactly, in every layout, under exponents at and beyond the range's edges;
// long random mantissas; the ties between neighbouring singles and numbers just off them.
TEST(NumberEntries, AgreeWithTheirFormerConversionBitForBit) {
  std::mt19937_64 random(20240615);
  Comparison comparison;
  for (const std::string& line : DecimalCorpus(32000 / kCorpusScale, random)) {
    comparison.Check(line, random);
  }
  std::vector<float> singles = {0.0f, std::numeric_limits<float>::denorm_min(),
                                std::numeric_limits<float>::min(), 1.0f,
                                std::numeric_limits<float>::max()};
  while (singles.size() < 24000 / kCorpusScale) singles.push_back(RandomSingle(random));
  for (const float single : singles) {
    const Tie tie = TieAbove(single, random);
    for (const std::string* line : {&tie.exact, &tie.lower, &tie.upper, &tie.rounded}) {
      comparison.Check(*line, random);
    }
  }
  EXPECT_GT(comparison.compared(), 500000u / kCorpusScale);
}

// Numbers of at most 7 significant digits (trailing zeros aside) under powers of ten around
// 10^-10 .. 10^10, which a single multiplication or division converts, and their neighbours
// just outside: in plain and exponent layouts, with zeros before and after the digits.
TEST(NumberEntries, ShortNumbersAgreeWithTheirFormerConversionBitForBit) {
  std::mt19937_64 random(7);
  std::vector<std::uint32_t> digits = {1,       3,       7,       9,       25,      125,
                                       999,     4096,    65536,   390625,  999999,  1000001,
                                       8388607, 8388608, 8388609, 9765625, 9999999, 12345678};
  while (digits.size() < 600 / kCorpusScale) {
    digits.push_back(static_cast<std::uint32_t>(random() % 10000000));
  }
  Comparison comparison;
  for (const std::uint32_t d : digits) {
    const std::string text = std::to_string(d);
    for (int k = -13; k <= 13; ++k) {
      comparison.Check(text + "E" + std::to_string(k), random);
      comparison.Check(text + "00E" + std::to_string(k - 2), random);
      comparison.Check("0.00" + text + "D" + std::to_string(k + 3 + static_cast<int>(text.size())),
                       random);
      if (k >= 0 && k <= 10)
        comparison.Check(text + std::string(static_cast<std::size_t>(k), '0'), random);
      if (k < 0 && -k <= static_cast<int>(text.size())) {
        std::string point = text;
        point.insert(point.size() - static_cast<std::size_t>(-k), ".");
        comparison.Check(point + "000", random);
      }
    }
  }
  EXPECT_GT(comparison.compared(), 20000u / kCorpusScale);
}

// The ties of the corpus are real ones: just below a tie is the lower neighbour, just above it
// the upper one (or Overflow past the largest single), at the tie the one with an even
// mantissa. This holds the entries to the rounding itself, not only to their former selves.
TEST(NumberEntries, RoundTiesToEvenAndNumbersOffATieToTheNearer) {
  std::mt19937_64 random(615);
  auto expect = [](const std::string& line, float single) {
    const NumberEntry entry = ReadMicrowaveNumber(line);
    if (std::isinf(single)) {
      EXPECT_EQ(entry.verdict, kOverflow) << "[" << line << "]";
    } else {
      EXPECT_TRUE(Same(entry, {kOk, single})) << "[" << line << "]: " << Shown(entry);
    }
  };
  std::vector<float> singles = {0.0f, std::numeric_limits<float>::denorm_min(),
                                std::numeric_limits<float>::max()};
  while (singles.size() < 3000 / kCorpusScale) singles.push_back(RandomSingle(random));
  for (const float single : singles) {
    const Tie tie = TieAbove(single, random);
    expect(tie.lower, tie.below);
    expect(tie.upper, tie.above);
    expect(tie.exact, std::bit_cast<std::uint32_t>(tie.below) % 2 == 0 ? tie.below : tie.above);
  }
}

/// The bits of a random integer, most significant first: random bits with runs of ones (they
/// reach the top of the range), or a tie between neighbouring singles (25 bits ending in 1)
/// followed by zeros and sometimes a 1 far after it.
std::string RandomBits(std::mt19937_64& random) {
  std::string bits;
  if (random() % 2 == 0) {
    const std::size_t length = random() % 160;
    while (bits.size() < length) bits += random() % 3 == 0 ? '1' : "01"[random() % 2];
    return bits;
  }
  bits = "1";
  while (bits.size() < 24) bits += "01"[random() % 2];
  bits += '1';
  bits.append(random() % 100, '0');
  if (random() % 2 == 0) bits += '1';
  return bits;
}

/// A random &H, &O, &Q or &B item: leading zeros, the digits of RandomBits in either case,
/// sometimes a digit of a larger base after them.
std::string RandomPrefixed(std::mt19937_64& random) {
  static const std::string kKinds = "HhOoQqBb";
  const char kind = kKinds[random() % kKinds.size()];
  const std::size_t width = kind == 'H' || kind == 'h' ? 4 : kind == 'B' || kind == 'b' ? 1 : 3;
  std::string bits = RandomBits(random);
  bits.insert(0, (width - bits.size() % width) % width, '0');
  std::string item = std::string("&") + kind;
  item.append(random() % 4 == 0 ? random() % 30 : 0, '0');
  for (std::size_t at = 0; at < bits.size(); at += width) {
    int digit = 0;
    for (std::size_t bit = at; bit < at + width; ++bit) digit = digit * 2 + (bits[bit] - '0');
    item += random() % 2 ? "0123456789ABCDEF"[digit] : "0123456789abcdef"[digit];
  }
  if (random() % 4 == 0) item += "29G"[random() % 3];
  return item;
}

TEST(NumberEntries, PrefixedIntegersAgreeWithTheirFormerConversionBitForBit) {
  std::mt19937_64 random(1615);
  Comparison comparison;
  for (std::size_t i = 0; i < 40000 / kCorpusScale; ++i) {
    const std::string item = RandomPrefixed(random);
    comparison.Compare("HF", item, ReadHighFrequencyNumber(item),
                       before::ReadHighFrequencyNumber(item));
  }
}

}  // namespace

}  // namespace kit
