// A row's text composed in one character buffer: the formatters write every cell of a row
// straight into it (a number by std::to_chars) and append the row to their output at once.
#ifndef RFSTAGE_ROW_TEXT_H_
#define RFSTAGE_ROW_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rfstage {

/// The most characters a single's shortest text or a whole number takes.
inline constexpr std::size_t kMostNumberChars = 24;

/// Room for one row of text, kept by each thread.
class RowText {
 public:
  /// The start of room for `most` characters (what was written before is given up).
  static char* Start(std::size_t most);
  /// Appends the text from the last Start up to `end` to `out`.
  static void End(const char* end, std::string* out);
};

/// Writes `text` at `at`; returns the end.
char* Put(std::string_view text, char* at);

/// Writes the shortest text that reads back to `value` at `at` (kMostNumberChars at most).
char* PutSingle(float value, char* at);

/// The singles of a row's columns as this thread last wrote them: a column whose single is the
/// same as in the thread's row before is copied, not worked out anew (in a sweep most columns
/// keep their value from point to point). A text depends on the single alone, so whatever
/// row was before, the text written is the single's shortest text.
class SingleTexts {
 public:
  /// The texts of this thread, with room for `columns` columns.
  static SingleTexts& OfThread(std::size_t columns);
  /// Writes the shortest text of `value` at `at` (kMostNumberChars at most) as PutSingle does;
  /// `column` is its place in the row.
  char* Put(std::size_t column, float value, char* at);

 private:
  struct Text {
    std::uint32_t bits = 0;  // the single's bits
    std::uint8_t size = 0;   // its text's characters; 0: none yet
    char text[kMostNumberChars];
  };
  std::vector<Text> texts_;
};

/// Writes the decimal digits of `value` at `at` (kMostNumberChars at most).
char* PutWhole(std::int64_t value, char* at);

/// Writes `text` as a CSV field at `at` (2 x its size + 2 at most): quoted, with its quotes
/// doubled, when it holds a comma, a quote, a CR or an LF.
char* PutCsvField(std::string_view text, char* at);

/// Whether a JSON string of `text` is the text itself between quotes: valid UTF-8 without a
/// quote, a backslash or a control character below U+0020.
bool JsonVerbatim(std::string_view text);

}  // namespace rfstage

#endif  // RFSTAGE_ROW_TEXT_H_
