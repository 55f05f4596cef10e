// Text shown to a reader on a terminal (the table, the error lines): control characters
// never reach the terminal as they are, so a text cannot move the cursor, change colours or
// break a line; they are shown as escapes instead.
#ifndef RFSTAGE_VISIBLE_TEXT_H_
#define RFSTAGE_VISIBLE_TEXT_H_

#include <string>
#include <string_view>

namespace rfstage {

/// Appends `text` to `out` with every control character escaped: \n, \r, \t, a backslash as
/// \\, the other C0 characters and DEL as \xNN, the C1 characters as \u0080 to \u009F, and a
/// byte that is not part of a UTF-8 character as \xNN. Other UTF-8 characters stay as they are.
void AppendVisible(std::string_view text, std::string* out);

/// `text` escaped as AppendVisible does.
std::string VisibleText(std::string_view text);

}  // namespace rfstage

#endif  // RFSTAGE_VISIBLE_TEXT_H_
