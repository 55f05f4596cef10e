// The line forms every screen of the program is built from.
#ifndef HFSTAGE_LINES_H_
#define HFSTAGE_LINES_H_

#include <string_view>

/// The text followed by the end of the line.
void Line(std::string_view text);

/// The end of a line alone.
void EmptyLine();

/// The label, the number display of the value and the end of the line.
void ValueLine(std::string_view label, float value);

/// A numeric entry whose answer is read and never used.
void Pause();

#endif  // HFSTAGE_LINES_H_
