// The echo model against the line rules: what a typed line becomes in each editing.
#include "tests/random_sessions/echo_model.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  std::string raw;
  Editing editing;
  // Limit on the line as it stands during editing, so a deletion makes room for a later character.
  std::size_t longest;
  std::string edited;
};

// Literals are split after a hex escape because the escape would otherwise take in the following
// digit or letter: "\x7f2" is one escape, not DEL and '2'. The string holding "\0" passes its
// length, 3, since a NUL would end it early.
TEST(EchoModel, EditsLikeTheLineRules) {
  // clang-format off
  const Case cases[] = {
      {"12.5", Editing::Plain, 255, "12.5"},
      {"12\b3", Editing::Plain, 255, "13"},
      {"\b\b1", Editing::Plain, 255, "1"},
      {"1\x7f"
       "2",
       Editing::Plain, 255, "2"},
      {"a\tb", Editing::Plain, 255, "a\tb"},
      {std::string("6\0\x01", 3), Editing::Plain, 255, "6"},
      {"7\r", Editing::Plain, 255, "7"},
      {"7\r8", Editing::Plain, 255, "78"},
      {std::string(300, '1'), Editing::Plain, 255, std::string(255, '1')},
      {std::string(200, ' ') + "x", Editing::Plain, 128, std::string(128, ' ')},
      {"ab\x1b[Dc", Editing::Editor, 255, "ac"},
      {"ab\x1b"
       "c",
       Editing::Editor, 255, "c"},
      {"ab\x1b", Editing::Editor, 255, ""},
      {"ab\x1b[1;5Cc", Editing::Editor, 255, "abc"},
      {"ab\x1bODc", Editing::Editor, 255, "abc"},
      {"a\tb\x01", Editing::Editor, 255, "ab"},
      {"1\b2", Editing::Editor, 255, "2"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A failed expectation does not stop the loop; the streamed input tells which row failed.
    EXPECT_EQ(EditedLine(c.raw, c.editing, c.longest), c.edited) << c.raw;
  }
}

}  // namespace
