#include "console/keyboard.h"

#include <gtest/gtest.h>

#include <string>

namespace kit {

namespace {

struct EditCase {
  std::string bytes;
  std::string line;
};

TEST(EditLine, PlainLinesDropControlsAndApplyBackspace) {
  // clang-format off
  const EditCase cases[] = {
      {"12.5", "12.5"},
      {"12\x08" "3", "13"},
      {"ab\x7f\x7f\x7f" "c", "c"},
      {std::string("1\0" "2", 3), "12"},
      {"a\tb", "a\tb"},
      {"\x1b[Dx", "[Dx"},
      {"\x92\x80", "\x92\x80"},  // CP866 letters stay
  };
  // clang-format on
  for (const EditCase& c : cases) EXPECT_EQ(EditLine(c.bytes, LineEditing::Plain, 255), c.line);
  EXPECT_EQ(EditLine(std::string(10000, '7'), LineEditing::Plain, 255), std::string(255, '7'));
}

TEST(EditLine, TheHfEditorAppliesItsKeys) {
  // clang-format off
  const EditCase cases[] = {
      {"12x", "12x"},
      {"12\x08" "3", "13"},
      {"12\x7f", "1"},
      {"12\x1b[D3", "13"},     // Left arrow deletes the last character
      {"abc\x1b" "d", "d"},    // Esc alone clears the line
      {"ab\x1b[A", "ab"},      // other keys do nothing
      {"ab\x1bOA", "ab"},
      {"\x92\x80" "1", "1"},   // only codes 32 to 126 can be typed
      {"a\tb", "ab"},
      {"\x1b", ""},
  };
  // clang-format on
  for (const EditCase& c : cases)
    EXPECT_EQ(EditLine(c.bytes, LineEditing::Editor, 255), c.line) << c.bytes;
  EXPECT_EQ(EditLine(std::string(300, 'x') + "\x08", LineEditing::Editor, 255),
            std::string(254, 'x'));
}

}  // namespace

}  // namespace kit
