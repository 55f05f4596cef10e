// The one line rfstage writes on stderr when it stops with an error.
#ifndef RFSTAGE_ERROR_LINE_H_
#define RFSTAGE_ERROR_LINE_H_

#include <string_view>

namespace rfstage {

/// Writes "rfstage: TEXT" and a line end on stderr in one write, the text's control
/// characters (a typed value's ESC or line end, too) escaped as VisibleText does.
void ErrorLine(std::string_view text);

/// Writes "rfstage: out of memory" on stderr without taking any memory for it.
void OutOfMemoryLine();

}  // namespace rfstage

#endif  // RFSTAGE_ERROR_LINE_H_
