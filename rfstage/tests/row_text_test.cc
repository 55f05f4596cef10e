// The pieces a row's text is composed of: a text JSON takes as it is exactly when the JSON
// library would write it unchanged, CSV fields, the numbers' shortest texts.
#include "rfstage/row_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace rfstage {
namespace {

// The arguments ask for compact output with non-ASCII characters left as they are, and for invalid
// UTF-8 to be replaced instead of throwing. The result includes the surrounding quotes.
std::string LibraryJson(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TEST(RowText, JsonTakesATextAsItIsExactlyWhenTheLibraryWouldNotChangeIt) {
  // The explicit length 5 keeps the zero byte and the x after it; built from the bare literal, the
  // string would end at "nul".
  const std::string cases[] = {"",
                               "11-2Т934Б",
                               "OЭ",
                               "plain ascii 0.5; x",
                               "a\"b",
                               "a\\b",
                               "tab\there",
                               std::string("nul\0x", 5),
                               "\x1f",
                               "\x7f",
                               "\xc3\xa9",
                               "\xc3",  // é, a cut sequence
                               "\xc0\xaf",
                               "\xe0\x80\xaf",
                               "\xed\xa0\x80",
                               "\xef\xbf\xbf",  // overlong, surrogate
                               "\xf0\x9f\x98\x80",
                               "\xf4\x8f\xbf\xbf",
                               "\xf4\x90\x80\x80",
                               "\xf5\x80\x80\x80",
                               "\x80",
                               "\xe2\x82",
                               "x\xe2\x82\xacy",
                               "\xff"};
  for (const std::string& text : cases) {
    // The library left the text alone if its output is the same text between quotes. For a"b it
    // writes a backslash before the quote, the two differ, and JsonVerbatim must return false.
    EXPECT_EQ(JsonVerbatim(text), LibraryJson(text) == "\"" + text + "\"") << LibraryJson(text);
  }
}

TEST(RowText, EveryTwoByteStringIsJudgedAsTheLibraryJudgesIt) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      // The braces build a string of exactly two characters, so zero bytes are covered as well.
      const std::string text = {static_cast<char>(a), static_cast<char>(b)};
      // ASSERT stops at the first mismatch, which keeps one mistake from printing up to 65536
      // failures.
      ASSERT_EQ(JsonVerbatim(text), LibraryJson(text) == "\"" + text + "\"") << a << " " << b;
    }
  }
}

TEST(RowText, ACsvFieldIsQuotedOnlyWhenItMustBe) {
  const std::pair<std::string, std::string> cases[] = {{"plain", "plain"},
                                                       {"a,b", "\"a,b\""},
                                                       {"say \"x\"", "\"say \"\"x\"\"\""},
                                                       {"two\nlines", "\"two\nlines\""},
                                                       {"cr\r", "\"cr\r\""},
                                                       {"", ""}};
  for (const auto& [text, field] : cases) {
    char buffer[64];
    // PutCsvField returns the end of what it wrote, and the pair of pointers gives the string its
    // length. Thus a,b takes five characters with its quotes.
    EXPECT_EQ(std::string(buffer, PutCsvField(text, buffer)), field);
  }
}

TEST(RowText, NumbersAreTheirShortestTextsWithinTheirBound) {
  const float singles[] = {0.0f,
                           -0.0f,
                           1.0f,
                           4e8f,
                           -1.1754944e-38f,
                           std::numeric_limits<float>::denorm_min(),
                           -std::numeric_limits<float>::max(),
                           0.1f};
  for (const float x : singles) {
    // The buffer has exactly the promised bound, so a longer text would not fit; the extreme
    // values above put that bound to use.
    char buffer[kMostNumberChars];
    char* end = PutSingle(x, buffer);
    float back = 0;
    std::from_chars(buffer, end, back);
    // This comparison takes 0 and -0 as equal; the comparison of texts below is what catches a
    // lost sign.
    EXPECT_EQ(back, x);
    char shortest[64];
    EXPECT_EQ(std::string(buffer, end),
              std::string(shortest, std::to_chars(shortest, shortest + 64, x).ptr));
  }
  char buffer[kMostNumberChars];
  // The smallest 64-bit value has no positive counterpart in its type, so simply negating it
  // before writing the digits would overflow.
  EXPECT_EQ(std::string(buffer, PutWhole(std::numeric_limits<std::int64_t>::min(), buffer)),
            "-9223372036854775808");
}

// A column's single is written as PutSingle writes it, whether it is the one the column held
// in the row before (copied) or not (worked out): a zero and a negative zero, NaNs of other
// bits, values that come back after another.
TEST(RowText, TheSinglesOfAColumnAreTheirShortestTextsRowAfterRow) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Column 0 goes from 0 to -0 and back: the two compare equal as floats, so a copy chosen by ==
  // would give the wrong text. NaN compares unequal even to itself.
  const float column_values[][3] = {{0.0f, 1.5f, 4e8f},   {-0.0f, 1.5f, 4e8f},
                                    {0.0f, 1.5f, 0.1f},   {0.0f, nan, 0.1f},
                                    {1e-45f, -nan, 0.1f}, {1e-45f, -nan, 3.4028235e38f}};
  for (const auto& row : column_values) {
    SingleTexts& texts = SingleTexts::OfThread(3);
    for (std::size_t column = 0; column < 3; ++column) {
      char buffer[kMostNumberChars];
      char expected[kMostNumberChars];
      EXPECT_EQ(std::string(buffer, texts.Put(column, row[column], buffer)),
                std::string(expected, PutSingle(row[column], expected)))
          << column << " " << row[column];
    }
  }
}

TEST(RowText, ARowIsAppendedWholeAfterWhatTheOutputHolds) {
  std::string out = "head\n";
  // Every step returns the place after its text and the next one writes there; End needs the last
  // such place to know where the row stops.
  char* at = RowText::Start(100);
  at = Put("a,", at);
  at = PutWhole(42, at);
  RowText::End(at, &out);
  EXPECT_EQ(out, "head\na,42");
}

}  // namespace
}  // namespace rfstage
